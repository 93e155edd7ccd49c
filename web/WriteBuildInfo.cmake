# Writes the page's build.js into OUTPUT from TEMPLATE, once the link has written the
# program and its data set: their sizes are what the page's progress counts against.
file(SIZE "${OUTPUT}/shyglimpse.wasm" WASM_BYTES)
file(SIZE "${OUTPUT}/shyglimpse.data" DATA_BYTES)
configure_file("${TEMPLATE}" "${OUTPUT}/build.js" @ONLY)
