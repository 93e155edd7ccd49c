#pragma once
// Saved progress in the browser's storage: the page mounts the settings folder on
// IndexedDB and loads it before the program starts (web/page.js); after each flush
// of the settings file, which is written as on the desktop (a temporary file, then
// a rename), the folder is stored again. IndexedDB stores one sync in one
// transaction, so a reload finds the old or the new file, never a mix. The page
// counts the syncs not yet finished in `window.shyglimpse.savesPending`.

namespace engine {

class WebStorage {
public:
    // The folder on IndexedDB, with its trailing slash.
    static constexpr const char* FOLDER = "/save/";

    // Makes the folder the writable path and stores it after every settings flush.
    static void install();
};

} // namespace engine
