// fuzz_seeds RESOURCES OUT: writes a small seed corpus for every harness
// into OUT/NAME/, from the built assets and inputs made here, so a fresh
// checkout fuzzes from good starting points without committed binaries.
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"
#include "support/TinyFont.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Set by main before the first seed is written; write() puts each seed below it.
fs::path g_out;

// Makes the harness's folder when needed and replaces a seed of the same name, so running again
// over the same OUT refreshes the corpus. Binary mode keeps the bytes as given, zero bytes and
// line ends included.
void write(const std::string& harness, const std::string& name, const std::string& content) {
    fs::create_directories(g_out / harness);
    std::ofstream(g_out / harness / name, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string readAll(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, with no error raised.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The smallest few files of a kind from the assets, smaller ones mutate faster.
void fromAssets(const fs::path& assets, const std::string& harness, const std::string& ext, size_t count,
                uintmax_t maxBytes) {
    // Pairs sort by size first and then by path, so files of equal size get a fixed order whatever
    // order the directory lists them in.
    std::vector<std::pair<uintmax_t, fs::path>> files;
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().extension() == ext && e.file_size() <= maxBytes)
            files.emplace_back(e.file_size(), e.path());
    std::sort(files.begin(), files.end());
    // With fewer matches than count, all of them are written; with none, the harness gets nothing
    // from here.
    for (size_t i = 0; i < files.size() && i < count; ++i)
        write(harness, files[i].second.filename().string(), readAll(files[i].second));
}

// The callback for the picture writers: context is the std::string to fill. It appends because an
// encoder may hand its output over in several pieces.
void toString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Encodes an 8 by 6 RGBA picture in memory. The progressive flag does no more than choose the JPEG
// quality, 50 instead of 90, and has no effect on a PNG.
std::string smallPicture(bool jpeg, bool progressive = false) {
    std::vector<unsigned char> rgba(8 * 6 * 4);
    // The cast keeps the low byte, so the values wrap and vary: i = 6 gives 222, and i = 7 gives
    // 259, stored as 3.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(i * 37);
    std::string out;
    if (jpeg)
        stbi_write_jpg_to_func(toString, &out, 8, 6, 4, rgba.data(), progressive ? 50 : 90);
    else
        stbi_write_png_to_func(toString, &out, 8, 6, 4, rgba.data(), 8 * 4);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // Both checks come before anything is written: a wrong argument count returns 2, a missing
    // asset folder returns 1.
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds RESOURCES OUT\n";
        return 2;
    }
    const fs::path assets = fs::path(argv[1]) / "iphonehd";
    g_out = argv[2];
    if (!fs::is_directory(assets)) {
        std::cerr << "fuzz_seeds: no assets in " << assets << "\n";
        return 1;
    }

    const std::string plist = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>a</key><array><integer>1</integer><real>2.5</real><true/>"
                              "<string>{1,2}</string></array><key>b</key><dict/></dict></plist>\n";
    write("plist", "small.plist", plist);
    fromAssets(assets, "plist", ".plist", 4, 8 * 1024);
    // The same files as for the plist harness, since the choice rests on extension and size alone.
    fromAssets(assets, "sheet", ".plist", 4, 8 * 1024);
    write("particles", "small.plist",
          "<plist><dict><key>texture</key><string>spark.png</string><key>count</key><integer>40</integer>"
          "<key>life</key><real>0.5</real><key>startColor</key><string>{1,0.5,0,1}</string>"
          "<key>positionVariance</key><string>{4,4}</string></dict></plist>");
    // Particle files share the .plist extension, so they are told apart by a key in their text. No
    // size limit applies here.
    for (const auto& e : fs::directory_iterator(assets)) {
        const std::string n = e.path().filename().string();
        if (e.path().extension() == ".plist" && readAll(e.path()).find("emissionRate") != std::string::npos)
            write("particles", n, readAll(e.path()));
    }
    write("fnt", "small.fnt",
          "info face=\"F\" size=30\ncommon lineHeight=36 base=28 scaleW=256 scaleH=256 pages=1\n"
          "page id=0 file=\"f.png\"\nchar id=65 x=0 y=0 width=20 height=24 xoffset=1 yoffset=4 "
          "xadvance=22 page=0\nkerning first=65 second=65 amount=-2\n");
    // The head of a real font: its lines of every kind, short enough to mutate fast.
    for (const auto& e : fs::directory_iterator(assets)) {
        if (e.path().extension() != ".fnt")
            continue;
        std::string text = readAll(e.path()), head;
        // The line loop copies the text but drops glyph and kerning lines past the twelfth of each
        // kind.
        size_t chars = 0, kernings = 0, pos = 0;
        while (pos < text.size()) {
            // A last line without a newline makes find return npos, which min turns into the
            // text's size. For "ab", end is 2, substr stops at the text's end, and pos becomes 3,
            // which ends the loop.
            size_t end = std::min(text.find('\n', pos), text.size());
            std::string line = text.substr(pos, end + 1 - pos);
            pos = end + 1;
            // The trailing space matters: it keeps "chars count=" and "kernings count=" lines from
            // being counted as entries. Those lines are copied unchanged, so their counts may
            // exceed the entries left in the seed.
            bool glyph = line.rfind("char ", 0) == 0, kerning = line.rfind("kerning ", 0) == 0;
            // Each counter rises only on its own kind of line. The thirteenth glyph is skipped,
            // while kernings and other lines after it are still copied.
            if ((glyph && ++chars > 12) || (kerning && ++kernings > 12))
                continue;
            head += line;
        }
        write("fnt", e.path().filename().string(), head);
        // One font is enough: the first .fnt the directory lists.
        break;
    }

    for (const char* harness : {"image", "photo", "upload"}) {
        write(harness, "small.png", smallPicture(false));
        write(harness, "small.jpg", smallPicture(true));
        fromAssets(assets, harness, ".png", 3, 16 * 1024);
        fromAssets(assets, harness, ".jpg", 1, 64 * 1024);
    }
    // Built in code, so the harness has a seed even when the assets hold no .ttf within the limit.
    std::vector<unsigned char> tiny = test::TinyFont::build();
    write("truetype", "tiny.ttf", std::string(tiny.begin(), tiny.end()));
    fromAssets(assets, "truetype", ".ttf", 2, 1 << 20);

    // Well-formed sequences of two, three and four bytes, then two ill-formed ones: an encoded
    // surrogate and an overlong form.
    write("utf8", "mixed.txt", "LEVEL 1 \xC3\x85 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF");
    write("script", "menu.txt",
          "# look at the menu\nwait 3\ntap 568 320\ndown 10 20\nmove 30.5 40\nup 30 40\n"
          "screenshot /tmp/x.png\nbackground\nforeground\nback\nquit\n");
    write("options", "all.txt",
          "--data-dir\n/tmp/d\n--seed\n42\n--size\n1136x640\n--headless\n--script\ns.txt\n--verbose\n");
    write("options", "help.txt", "--help\n");
    // One friend's id is a bare number and the others are strings, and that friend has neither
    // score nor photo, so both spellings and the absent fields are covered.
    write("profile", "readme.json",
          R"({"player": {"firstName": "Robin", "lastName": "Vale", "id": "100000000000001", "score": 3},
 "friends": [{"id": "100000000000002", "name": "Ada Moss", "score": 66051, "photo": "photos/ada.png"},
             {"id": 100000000000003, "name": "Jon Pike"}],
 "invitees": ["100000000000004", "55"]})");
    write("profile", "photos-outside.json",
          R"({"player": {"firstName": "R", "lastName": "V", "id": "1", "photo": "/etc/passwd"},
 "friends": [{"id": "2", "name": "A", "photo": "../../../x.png"}, {"id": "3", "name": "B", "photo": "a/../../b"},
             {"id": "4", "name": "C", "photo": "photos/./c\u0000.png"}, {"id": "5", "name": "D", "photo": "."}]})");
    // The length 9 is passed because the bytes contain zeros: without it the string would end at
    // the first one, here before any content.
    write("storedvalue", "int", std::string("\0\x05\0\0\0\0\0\0\0", 9));
    write("storedvalue", "real", std::string("\x01\0\0\0\0\0\0\xF8\x7F", 9));
    write("storedvalue", "text", "\x02 +12 ");
    write("storedvalue", "bool", "\x02yes");

    // A real record, written through the store.
    const fs::path recordDir = g_out / "record-making";
    // Clears what an interrupted run may have left, so the record starts from nothing.
    fs::remove_all(recordDir);
    {
        auto store = eng::SqliteStore::open(recordDir.string());
        store->setInt("cheatsState", 3);
        store->setInt("levels1-stars-count", 5);
        store->setString("awardState", std::string(200, 'l'));
        store->setBool("blackSkin", true);
        // A level's end: values and an attempt row in one transaction.
        auto attempts = eng::SqliteAttemptLog::open(*store);
        // Declared last, so the batch ends first when the block closes, while the log and the
        // store are still there.
        eng::KeyValueStore::Batch levelEnd(*store);
        store->setInt("levelsCount", 2);
        attempts->append({.level = 1, .finishedAt = 1798761600, .result = 80, .kind = "seconds", .stars = 5});
    }
    // Closing folded the journal into the file, so the seed is the whole record.
    write("record", "player.sqlite", readAll(recordDir / "player.sqlite"));
    write("record", "empty", "");
    // Tables of another version that pass for ours and refuse our writes,
    // and a record in a rollback journal.
    const char* const others[][2] = {
        {"attempts-extra-column",
         "CREATE TABLE attempts(id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER NOT NULL, result "
         "INTEGER NOT NULL, device TEXT NOT NULL); INSERT INTO attempts VALUES (1, 3, 80, 'phone')"},
        {"attempts-no-id", "CREATE TABLE attempts(level INTEGER, finished_at INTEGER, result INTEGER, kind "
                           "TEXT, lower_is_better INTEGER, stars INTEGER, award INTEGER, skipped INTEGER, "
                           "seconds_played INTEGER); INSERT INTO attempts VALUES (3, 1, 80, 'seconds', 1, "
                           "4, 0, 0, 80)"},
        {"record-check", "CREATE TABLE record(key TEXT PRIMARY KEY, value CHECK (value < 7)); INSERT INTO "
                         "record VALUES ('levelsCount', 6)"},
        {"record-trigger", "CREATE TABLE record(key TEXT PRIMARY KEY, value); INSERT INTO record VALUES "
                           "('levelsCount', 6); CREATE TRIGGER no BEFORE INSERT ON record BEGIN SELECT "
                           "RAISE(ABORT, 'no'); END"},
        {"record-update-trigger", "CREATE TABLE record(key TEXT PRIMARY KEY, value); INSERT INTO record "
                                  "VALUES ('levelsCount', 6); CREATE TRIGGER kept BEFORE UPDATE ON record "
                                  "BEGIN SELECT RAISE(ABORT, 'kept'); END"},
        {"record-integer-key", "CREATE TABLE record(key INTEGER PRIMARY KEY, value); INSERT INTO record "
                               "VALUES (7, 6)"},
        {"rollback-journal", "PRAGMA journal_mode=DELETE; CREATE TABLE record(key TEXT PRIMARY KEY, value); "
                             "INSERT INTO record VALUES ('levelsCount', 6)"},
    };
    // Each pair gives a seed name, also used as the file name in the working folder, and the SQL
    // that makes it. Several statements can stand in one string, since sqlite3_exec runs them in
    // turn.
    for (const auto& [name, sql] : others) {
        fs::create_directories(recordDir);
        const fs::path file = recordDir / name;
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // Closed whether or not the open succeeded, as sqlite3_open normally gives a handle even
        // on failure. It also comes before the file is read.
        sqlite3_close(db);
        write("record", name, readAll(file));
    }
    // The working folder lies inside OUT beside the harness folders, so it is removed once its
    // files have been copied.
    fs::remove_all(recordDir);
    return 0;
}
