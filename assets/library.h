// The asset library: every clip class and sound the game names, by name.
//
// Clip families register their classes from assets/catalog.cpp; a class is built the first
// time it is asked for and shared afterwards. Asking for an unknown name is an error that
// names it (one line), never a crash.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"

namespace ls {

class AssetLibrary {
public:
    using Factory = std::function<ClipDefPtr()>;

    // The game's library, with the catalog registered and the class resolver installed.
    static AssetLibrary& instance();

    // ---- registration (families do this in their register function) ----
    void addClip(std::string className, Factory factory);
    void addSound(std::string name);

    // ---- lookup ----
    bool hasClip(std::string_view className) const;
    // The definition of a class, built on first use; null (and one error line) if unknown.
    ClipDefPtr clip(const std::string& className);
    // A new instance of a class at its frame 1; an empty clip (and one error line) if unknown.
    ClipPtr make(const std::string& className, std::string instanceName = "");
    std::vector<std::string> clipNames() const;  // sorted
    bool hasSound(std::string_view name) const;
    std::vector<std::string> soundNames() const;  // sorted

    // Where pictures (art/) and generated sounds (sounds/) are read from: the folder named by
    // LS_ASSET_DIR, else "assets" beside the executable.
    const std::string& assetDir() const;
    void setAssetDir(std::string dir);
    std::string soundFile(std::string_view name) const;  // assetDir/sounds/<name>.wav
    std::string artFile(std::string_view file) const;    // assetDir/art/<file>

private:
    AssetLibrary();
    ~AssetLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Prints every clip class ("clip hudClip") and then every sound ("sound scopeInSound"), one
// per line, sorted.
void listAssets(std::ostream& out);

// Registers every clip family and sound; defined in assets/catalog.cpp.
void registerCatalog(AssetLibrary& library);

}  // namespace ls
