/*
 * Keeps one process-wide registry of clip classes and sound names, and works out the folder their
 * files come from. instance() creates the library on first use, fills it through registerCatalog
 * and then points ClipDef's class resolver back at clip(), so definitions can name other classes.
 * addClip stores just a factory; clip() runs it on the first request and caches the result, and
 * make() turns that result into an instance. Problems go through reportOnce, which remembers its
 * lines in the shared Impl.
 */
#include "assets/library.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "assets/svg.h"

namespace ls {

namespace {

// One error line per problem, to stderr, never twice for the same text.
void reportOnce(std::set<std::string>& reported, const std::string& line) {
    if (reported.insert(line).second) std::cerr << "assets: " << line << "\n";
}

std::string defaultAssetDir() {
    if (const char* env = std::getenv("LS_ASSET_DIR"); env && *env) return env;
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the returned length bounds the string. An executable
    // at /opt/game/longshot gives /opt/game/assets; if the link can't be read, the path is
    // relative to the working directory.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "assets";
    std::string exe(buf, size_t(n));
    size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/assets";
}

}  // namespace

struct AssetLibrary::Impl {
    struct Entry {
        Factory factory;
        ClipDefPtr def;
        bool built = false;     // the factory has run (def stays null if it failed)
        bool building = false;  // guards a class that asks for itself while being built
    };
    // std::less<> lets find() take a string_view without building a std::string first.
    std::map<std::string, Entry, std::less<>> clips;
    std::set<std::string, std::less<>> sounds;
    std::set<std::string> reported;
    std::string assetDir;
    bool assetDirKnown = false;
};

AssetLibrary::AssetLibrary() : impl_(std::make_unique<Impl>()) {}
AssetLibrary::~AssetLibrary() = default;

AssetLibrary& AssetLibrary::instance() {
    static AssetLibrary* library = [] {
        auto* lib = new AssetLibrary;  // lives as long as the program: clips hold its classes
        registerCatalog(*lib);
        ClipDef::classResolver() = [lib](const std::string& name) { return lib->clip(name); };
        return lib;
    }();
    return *library;
}

void AssetLibrary::addClip(std::string className, Factory factory) {
    // try_emplace leaves an existing entry untouched, so a duplicate name keeps its first factory,
    // and it->first is valid for the message either way.
    auto [it, added] = impl_->clips.try_emplace(std::move(className));
    if (!added) {
        reportOnce(impl_->reported, "clip class '" + it->first + "' registered twice; the first is kept");
        return;
    }
    it->second.factory = std::move(factory);
}

void AssetLibrary::addSound(std::string name) { impl_->sounds.insert(std::move(name)); }

bool AssetLibrary::hasClip(std::string_view className) const {
    return impl_->clips.find(className) != impl_->clips.end();
}

ClipDefPtr AssetLibrary::clip(const std::string& className) {
    auto it = impl_->clips.find(className);
    if (it == impl_->clips.end()) {
        reportOnce(impl_->reported, "unknown clip class '" + className + "'");
        return nullptr;
    }
    Impl::Entry& e = it->second;
    // A failed build is cached as null too, so its factory isn't run again.
    if (e.built) return e.def;
    if (e.building) {
        reportOnce(impl_->reported, "clip class '" + className + "' contains itself");
        return nullptr;
    }
    // Set before the factory runs, because building may come back into clip() for the same name;
    // that inner call then gets null instead of recursing without end.
    e.building = true;
    ClipDefPtr def;
    try {
        def = e.factory ? e.factory() : nullptr;
        if (!def) reportOnce(impl_->reported, "clip class '" + className + "' could not be built");
    } catch (const std::exception& ex) {
        reportOnce(impl_->reported, ex.what());
    }
    // The factory may have registered more classes: look the entry up again.
    Impl::Entry& done = impl_->clips.find(className)->second;
    done.building = false;
    done.built = true;
    // Finalized before it is stored, so later callers get the finished definition from the cache.
    if (def && !def->finalized()) const_cast<ClipDef&>(*def).finalize();
    done.def = def;
    return def;
}

ClipPtr AssetLibrary::make(const std::string& className, std::string instanceName) {
    ClipDefPtr def = clip(className);
    return def ? Clip::create(def, std::move(instanceName)) : Clip::container(std::move(instanceName));
}

std::vector<std::string> AssetLibrary::clipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : impl_->clips) out.push_back(name);
    return out;
}

bool AssetLibrary::hasSound(std::string_view name) const {
    return impl_->sounds.find(name) != impl_->sounds.end();
}

std::vector<std::string> AssetLibrary::soundNames() const {
    return {impl_->sounds.begin(), impl_->sounds.end()};
}

const std::string& AssetLibrary::assetDir() const {
    // The folder is worked out once, on first use. setAssetDir sets the flag too, so after it the
    // environment and the executable's path are not consulted.
    if (!impl_->assetDirKnown) {
        impl_->assetDir = defaultAssetDir();
        impl_->assetDirKnown = true;
    }
    return impl_->assetDir;
}

void AssetLibrary::setAssetDir(std::string dir) {
    impl_->assetDir = std::move(dir);
    impl_->assetDirKnown = true;
}

std::string AssetLibrary::soundFile(std::string_view name) const {
    return assetDir() + "/sounds/" + std::string(name) + ".wav";
}

std::string AssetLibrary::artFile(std::string_view file) const {
    return assetDir() + "/art/" + std::string(file);
}

void listAssets(std::ostream& out) {
    AssetLibrary& lib = AssetLibrary::instance();
    for (const std::string& n : lib.clipNames()) out << "clip " << n << "\n";
    for (const std::string& n : lib.soundNames()) out << "sound " << n << "\n";
}

}  // namespace ls
