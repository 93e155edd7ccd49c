/* The FreeType modules of the page's build (scripts/web): the game draws TrueType
 * fonts only, so the drivers of other formats stay out of the download. Hinting and
 * rendering are FreeType's usual for TrueType (the auto-hinter, the smooth renderer). */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
