#pragma once

// Reader of the instrument's definition files (INI-like text). Every table
// loader makes one on the stack for one path; the parsed image of a path is
// shared through a process-wide cache, so a file is parsed once per process.

#include <corliss_export.h>

#include <QString>

#include <cstddef>
#include <map>
#include <string>

// The parsed form of one file. Section entries are keyed "[name]" and hold
// the line on which the section ends; value entries are keyed
// "[name]key" (repeats "1[name]key", "2[name]key", ...) and hold the value
// text and its line.
struct CORLISS_EXPORT IniFileImage {
    struct Entry {
        int line = 0;
        bool isSection = false;
        std::string value; // Latin-1 bytes, empty for a section
    };
    std::map<std::string, Entry> entries;
    bool parsed = false;

    // Parses the bytes of a whole file.
    void parse(const char* data, std::size_t size);
    // Reads and parses a file; false when it cannot be opened.
    bool load(const QString& path);
    const Entry* find(const std::string& key) const;
};

class CORLISS_EXPORT CIniFileJob {
public:
    enum { BufferSize = 256 };

    explicit CIniFileJob(const QString& path);
    virtual ~CIniFileJob();

    CIniFileJob(const CIniFileJob&) = delete;
    CIniFileJob& operator=(const CIniFileJob&) = delete;

    bool isOpen() const;

    // For test programs that read an endless stream of generated files
    // (the fuzz targets): every parsed image is dropped, so the next reader
    // of a path reads its file again. The editor never calls it: its files
    // do not change while it runs. No reader may be open meanwhile.
    static void forgetCachedFiles();

    // Selects a section. Given secondName, the search for name starts at that
    // section instead of the top.
    bool findSection(const char* name, const char* secondName = nullptr);

    // Copies the value of a key of the current section into out with a
    // terminating 0. A value that does not fit into outSize bytes (the
    // terminator included) answers false, with out holding as much of it as
    // fits, so a damaged file cannot overrun the caller's buffer.
    bool readString(const char* key, char* out, int index, std::size_t outSize);
    template <std::size_t N>
    bool readString(const char* key, char (&out)[N], int index = -1)
    {
        return readString(key, out, index, N);
    }
    // The value read as a decimal number; 0 when it is not a whole number.
    bool readInt(const char* key, int* out, int index = -1);

    // Tokenizers. The split state belongs to the calling thread: the
    // next-token operations continue the split most recently started on this
    // thread, with this reader's delimiter set. Tokens are copied with a
    // bound of outSize bytes (the terminator included).
    void firstToken(const char* text, const char* delims, char* out, std::size_t outSize);
    template <std::size_t N>
    void firstToken(const char* text, const char* delims, char (&out)[N])
    {
        firstToken(text, delims, out, N);
    }
    QString firstTokenString(const char* text, const char* delims);
    void nextToken(char* out, std::size_t outSize);
    template <std::size_t N>
    void nextToken(char (&out)[N])
    {
        nextToken(out, N);
    }
    int firstInt(const char* text, const char* delims);
    int nextInt();
    unsigned int firstHex(const char* text, const char* delims);
    unsigned int nextHex();

private:
    const IniFileImage::Entry* lookup(const char* key, int index) const;
    const char* startSplit(const char* text, const char* delims);
    const char* continueSplit() const;

    char m_delims[BufferSize];
    std::string m_section; // current section key, empty when none
    QString m_path;
    const IniFileImage* m_image = nullptr;
};
