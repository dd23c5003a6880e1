/*
 * Turns the asset catalogue into a folder of resource files, a set of contact pages, or both,
 * depending on which paths the options carry. Pool jobs draw or encode the assets, and drawn
 * pixels stay in memory, one slot per catalogue entry. That memory sets the order: the first pool
 * run must end before sheets are packed, contact pages laid out or mock screens composed, because
 * these read the slots. Jobs report failures to a shared error list, which is read after the last
 * pool run and decides the exit status and whether the manifest is written.
 */
#include "Generator.h"

#include "AssetCatalog.h"
#include "BitmapFontWriter.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "JobPool.h"
#include "MockScreens.h"
#include "ParticleWriter.h"
#include "SheetPacker.h"
#include "sound/Mp3Encoder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace gen {

namespace {

// Collects messages from jobs on several threads. add() locks; any() and print() do not, so they
// belong after the last pool.run(), where run() has them.
class Errors {
  public:
    void add(std::string e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_list.push_back(std::move(e));
    }
    bool any() const { return !m_list.empty(); }
    void print() const {
        for (const std::string& e : m_list)
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }

  private:
    std::mutex m_mutex;
    std::vector<std::string> m_list;
};

// The flush comes before the test so that an error still waiting in the buffer counts too. A path
// that cannot be opened also gives false.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// Writes a sentence about the font's origin, then the licence file byte for byte. f.change must
// not be null, since it is dereferenced; an empty string drops the ", change" clause.
bool writeLicence(const FontSource& f, const fs::path& path) {
    std::ifstream in(f.licence, std::ios::binary);
    if (!in)
        return false;
    std::string text = std::string(f.gameName) + " is " + fs::path(f.path).filename().string() +
                       " from the Debian package " + f.package +
                       (*f.change ? std::string(", ") + f.change : std::string()) + ", under the " +
                       f.licenceName + ".\nThe package's copyright file follows.\n\n";
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return writeText(path, text);
}

// Premultiplied pixels mark the images that contact sheets and mock screens blend by adding.
bool isAdded(const Asset& a) {
    return a.pixels == Pixmap::Pixels::Premultiplied;
}

} // namespace

int Generator::run(const Options& opt) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Asset>& assets = AssetCatalog::all();
    const bool generate = !opt.root.empty();
    const fs::path outDir = generate ? fs::path(opt.root) / "iphonehd" : fs::path();

    // Both fonts are checked before any folder is made or job queued, so this failure leaves
    // nothing on disk.
    if (!Fonts::display().ok() || !Fonts::book().ok()) {
        std::fprintf(stderr, "assetgen: cannot read %s or %s (install %s and %s)\n",
                     Fonts::displaySource().path, Fonts::bookSource().path, Fonts::displaySource().package,
                     Fonts::bookSource().package);
        return 1;
    }
    // A run that draws contact pages alone does not need the encoder.
    if (generate && !Mp3Encoder::available()) {
        std::fprintf(stderr, "assetgen: cannot run lame (install the Debian package lame)\n");
        return 1;
    }
    std::error_code ec;
    if (generate) {
        // With an error code these calls do not throw on a file system error; a folder that could
        // not be made shows up later as failed writes into it.
        fs::create_directories(outDir, ec);
        for (const Asset& a : assets)
            if (!a.folder.empty())
                fs::create_directories(fs::path(opt.root) / a.folder, ec);
    }
    if (!opt.contactDir.empty())
        fs::create_directories(opt.contactDir, ec);

    Errors errors;
    // Sized once and never resized: each job fills its own slot without a lock, and pointers to
    // slots taken further down stay valid. Kinds that draw nothing leave their slot empty.
    std::vector<Pixmap> pixels(
        assets.size()); // drawn images and frames, kept for sheets and the contact sheet
    // hardware_concurrency() may return 0 when the count is unknown, so at least one thread is
    // asked for.
    const int threads =
        opt.jobs > 0 ? opt.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    JobPool pool(threads);

    // Sounds take longest (synthesis and an encoder process each): start them first.
    for (size_t i = 0; i < assets.size() && generate; ++i) {
        const Asset& a = assets[i];
        if (a.kind != Kind::Sound)
            continue;
        // add() merely stores the job, so i is captured by value: by the time the job runs the
        // loop has moved on. What is captured by reference must live until pool.run() returns.
        pool.add([&, i] {
            const Asset& s = assets[i];
            std::string why;
            if (!Mp3Encoder::encode(s.synth(), (outDir / s.name).string(), s.kbps, why))
                errors.add(s.name + ": " + why);
        });
    }
    for (size_t i = 0; i < assets.size(); ++i) {
        const Asset& a = assets[i];
        switch (a.kind) {
        case Kind::Image:
        case Kind::Frame:
            pool.add([&, i] {
                const Asset& im = assets[i];
                Canvas c(im.width, im.height);
                im.draw(c);
                // Kept even when nothing is generated, because the contact pages read it.
                pixels[i] = c.pixmap(im.pixels);
                // A frame gets no file of its own; the sheet job below packs it from its slot.
                if (!generate || im.kind == Kind::Frame)
                    return;
                const fs::path dir = im.folder.empty() ? outDir : fs::path(opt.root) / im.folder;
                const std::string path = (dir / im.name).string();
                // For "fb_user_icon.jpg", 16 characters, the last four from index 12 are compared.
                // The match is case sensitive, and the size test keeps the start index from
                // wrapping below zero.
                const bool jpeg = im.name.size() > 4 && im.name.compare(im.name.size() - 4, 4, ".jpg") == 0;
                const bool ok = jpeg               ? pixels[i].writeJpeg(path, 90)
                                : im.quickToDecode ? pixels[i].writeOpaquePng(path)
                                                   : pixels[i].writePng(path);
                if (!ok)
                    errors.add("cannot write " + path);
            });
            break;
        case Kind::TrueType:
            if (!generate)
                break;
            pool.add([&, i] {
                const Asset& f = assets[i];
                const FontSource& src =
                    f.name == Fonts::displaySource().gameName ? Fonts::displaySource() : Fonts::bookSource();
                // Compares addresses, not names, so the font bytes and the licence written below
                // come from the same source. A name other than the display font's falls to the
                // book font.
                const Font& face = &src == &Fonts::displaySource() ? Fonts::display() : Fonts::book();
                std::ofstream out(outDir / f.name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(face.bytes().data()),
                          static_cast<std::streamsize>(face.bytes().size()));
                if (!out.flush())
                    errors.add(f.name + ": cannot write it");
                if (!writeLicence(src, outDir / AssetCatalog::filesOf(f)[1]))
                    errors.add(f.name + ": cannot copy the licence " + src.licence);
            });
            break;
        case Kind::BitmapFont:
            pool.add([&, i] {
                const Asset& f = assets[i];
                const std::string page = AssetCatalog::filesOf(f)[1];
                BitmapFontWriter w(Fonts::display(), f.pointSize, "imagine_font", page, f.raise);
                // On failure the slot stays empty, which makes the contact pages skip this font.
                if (!w.render())
                    return errors.add(f.name + ": glyphs do not fit on a page");
                pixels[i] = w.page();
                if (!generate)
                    return;
                if (!w.page().writePng((outDir / page).string()) ||
                    !writeText(outDir / f.name, w.description()))
                    errors.add("cannot write " + f.name);
            });
            break;
        case Kind::Particles:
            // Written right here on the calling thread, not as a job.
            if (generate && !writeText(outDir / a.name, ParticleWriter::redBurst(a.source)))
                errors.add("cannot write " + a.name);
            break;
        case Kind::Sound:
            break;
        }
    }
    // Everything below reads the pixel slots, so the drawing jobs have to be finished first.
    pool.run();

    // Sheets, once their frames are drawn.
    std::vector<std::string> sheetFiles;
    if (generate) {
        for (const std::string& sheet : AssetCatalog::sheets()) {
            pool.add([&, sheet] {
                SheetPacker packer(sheet);
                // Frames go in by catalogue order. Several sheet jobs may run at once because they
                // just read the slots.
                for (size_t i = 0; i < assets.size(); ++i)
                    if (assets[i].kind == Kind::Frame && assets[i].sheet == sheet)
                        packer.add(assets[i].name, pixels[i]);
                if (!packer.pack())
                    return errors.add(sheet + ": frames do not fit on one page");
                if (!packer.page().writePng((outDir / (sheet + ".png")).string()) ||
                    !writeText(outDir / (sheet + ".plist"), packer.plist()))
                    errors.add("cannot write " + sheet);
            });
            // Noted before the job has run; if it fails, run() returns before the manifest is
            // written, so the names are not used.
            sheetFiles.push_back(sheet + ".plist");
            sheetFiles.push_back(sheet + ".png");
        }
        pool.run();
    }

    if (!opt.contactDir.empty()) {
        // Entries point into pixels instead of copying. A bitmap font is labelled with its page
        // image, the second of its files, as that is what the picture shows.
        std::vector<ContactSheet::Entry> entries;
        for (size_t i = 0; i < assets.size(); ++i)
            if (!pixels[i].empty())
                entries.push_back({assets[i].kind == Kind::BitmapFont ? AssetCatalog::filesOf(assets[i])[1]
                                                                      : assets[i].name,
                                   &pixels[i], isAdded(assets[i]), isAdded(assets[i])});
        std::vector<std::string> pages = ContactSheet::write(entries, opt.contactDir);
        // And the screens put together from them, as the layout places them.
        std::map<std::string, const Pixmap*> byName;
        std::map<std::string, bool> added;
        for (size_t i = 0; i < assets.size(); ++i)
            if (!pixels[i].empty()) {
                // Keyed by asset name, which is what the mock screens ask for; bitmap fonts
                // therefore go by their description file here.
                byName[assets[i].name] = &pixels[i];
                added[assets[i].name] = isAdded(assets[i]);
            }
        for (const std::string& p : MockScreens::write(byName, added, opt.contactDir))
            pages.push_back(p);
        if (!opt.quiet)
            for (const std::string& p : pages)
                std::printf("assetgen: contact sheet %s\n", p.c_str());
    }

    // Contact pages have been drawn by now even if some assets failed, but no manifest follows.
    if (errors.any()) {
        errors.print();
        return 1;
    }
    if (generate) {
        // The list goes last: a complete list means a complete folder.
        std::string manifest;
        std::map<std::string, bool> listed;
        size_t files = 0;
        // emplace() reports false for a name already seen, so a file shared by two assets is
        // listed and counted once.
        auto list = [&](const std::string& name) {
            if (listed.emplace(name, true).second) {
                manifest += name + "\n";
                ++files;
            }
        };
        // Assets with a folder of their own are written outside iphonehd and stay off the list.
        for (const Asset& a : assets)
            if (a.folder.empty())
                for (const std::string& f : AssetCatalog::filesOf(a))
                    list(f);
        for (const std::string& f : sheetFiles)
            list(f);
        if (!writeText(fs::path(opt.root) / "manifest.txt", manifest)) {
            std::fprintf(stderr, "assetgen: cannot write the manifest\n");
            return 1;
        }
        if (!opt.quiet) {
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("assetgen: %zu files in %s (%.1f s, %d threads)\n", files, outDir.string().c_str(),
                        secs, threads);
        }
    }
    return 0;
}

} // namespace gen
