#include "CIniFileJob.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// Pieces are read as a C line reader with a 512-byte buffer would read them:
// at most 511 bytes, up to and including a line feed.
constexpr std::size_t kPieceMax = 511;

// The process-wide cache of parsed files. A path whose file could not be
// opened keeps a null image, so it is not tried again. The lock lets two
// memory-API objects create their memory maps at the same time.
struct IniFileCache {
    QMutex mutex;
    std::map<QString, std::unique_ptr<IniFileImage>> images;
};

IniFileCache& cache()
{
    static IniFileCache instance;
    return instance;
}

// The split state of the tokenizers belongs to the thread. It holds its own
// copy of the text, so continuing a split never reaches into a reader that
// has gone, and it is as long as the longest value a line can give, so no
// value list is cut short.
struct SplitState {
    char text[kPieceMax + 1] = {};
    char* save = nullptr;
    bool active = false;
};
thread_local SplitState t_split;

void copyBounded(char* out, std::size_t outSize, const char* text)
{
    if (!out || outSize == 0)
        return;
    std::size_t n = text ? std::strlen(text) : 0;
    if (n >= outSize)
        n = outSize - 1;
    if (n)
        std::memcpy(out, text, n);
    out[n] = 0;
}

// A whole decimal number, blanks and line ends around it allowed.
bool parseWholeDecimal(const std::string& text, int* value)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    if (*end)
        return false;
    *value = static_cast<int>(v);
    return true;
}

int tokenToInt(const char* token)
{
    if (!token)
        return 0;
    errno = 0;
    long v = std::strtol(token, nullptr, 10);
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

unsigned int tokenToHex(const char* token)
{
    if (!token)
        return 0;
    unsigned long v = std::strtoul(token, nullptr, 16);
    return v > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(v);
}

} // namespace

// ---------------------------------------------------------------------------
// IniFileImage

void IniFileImage::parse(const char* data, std::size_t size)
{
    entries.clear();
    std::string section; // current section key
    std::string key;
    // Occurrences so far of every written section key and entry key.
    std::unordered_map<std::string, int> repeats;
    int line = 0;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t len = 0;
        while (pos + len < size && len < kPieceMax) {
            ++len;
            if (data[pos + len - 1] == '\n')
                break;
        }
        // The piece is a C string: a NUL byte ends it.
        std::string_view piece(data + pos, len);
        pos += len;
        std::size_t nul = piece.find('\0');
        if (nul != std::string_view::npos)
            piece = piece.substr(0, nul);
        if (piece.empty())
            continue;
        ++line;

        const std::size_t open = piece.find('[');
        const std::size_t close = piece.find(']');
        const std::size_t semi = piece.find(';');
        if (open != std::string_view::npos && close != std::string_view::npos && open < close &&
            (semi == std::string_view::npos || semi > close)) {
            if (!section.empty())
                entries.insert_or_assign(section, Entry{line, true, std::string()});
            key.assign(piece.substr(open, close - open + 1));
            // The n-th repeat is numbered n. A numbered key can never equal
            // a written one (it holds two bracket pairs), so counting the
            // earlier occurrences finds the first free number at once.
            const int seen = repeats[key]++;
            if (seen > 0)
                key = "[" + std::to_string(seen) + "]" + key;
            section = key;
            continue;
        }

        if (section.empty())
            continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue; // no value, or a value without a key
        if (semi != std::string_view::npos && semi < eq)
            continue; // a comment
        const std::size_t stop = piece.find_first_of("\t;\r");
        std::string_view value = stop == std::string_view::npos || stop < eq
                                     ? piece.substr(eq + 1)
                                     : piece.substr(eq + 1, stop - eq - 1);

        key.assign(section);
        key.append(piece.substr(0, eq));
        // Written entry keys start with "[", numbered ones with a digit:
        // the n-th repeat of a key is free under the number n.
        const int seen = repeats[key]++;
        if (seen > 0)
            key.insert(0, std::to_string(seen));
        entries.try_emplace(key, Entry{line, false, std::string(value)});
    }
    if (!section.empty())
        entries.insert_or_assign(section, Entry{line, true, std::string()});
    parsed = true;
}

bool IniFileImage::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    parse(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

const IniFileImage::Entry* IniFileImage::find(const std::string& key) const
{
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// CIniFileJob

CIniFileJob::CIniFileJob(const QString& path) : m_path(path)
{
    m_delims[0] = 0;
    IniFileCache& c = cache();
    QMutexLocker lock(&c.mutex);
    auto it = c.images.find(path);
    if (it == c.images.end()) {
        auto image = std::make_unique<IniFileImage>();
        if (!image->load(path))
            image.reset();
        it = c.images.emplace(path, std::move(image)).first;
    }
    m_image = it->second.get();
}

CIniFileJob::~CIniFileJob() = default;

void CIniFileJob::forgetCachedFiles()
{
    IniFileCache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.images.clear();
}

bool CIniFileJob::isOpen() const
{
    return m_image && m_image->parsed;
}

bool CIniFileJob::findSection(const char* name, const char* secondName)
{
    m_section.clear();
    if (!isOpen() || !name)
        return false;
    const std::string key = std::string("[") + name + "]";
    if (!secondName || !*secondName) {
        const IniFileImage::Entry* e = m_image->find(key);
        if (!e || !e->isSection)
            return false;
        m_section = key;
        return true;
    }
    const IniFileImage::Entry* second = m_image->find(std::string("[") + secondName + "]");
    if (!second || !second->isSection)
        return false;
    for (int n = 0;; ++n) {
        const std::string candidate = n == 0 ? key : "[" + std::to_string(n) + "]" + key;
        const IniFileImage::Entry* e = m_image->find(candidate);
        if (!e || !e->isSection)
            return false;
        if (e->line >= second->line) {
            m_section = candidate;
            return true;
        }
    }
}

const IniFileImage::Entry* CIniFileJob::lookup(const char* key, int index) const
{
    if (!isOpen() || m_section.empty() || !key)
        return nullptr;
    if (index == -1)
        index = 0;
    if (index < 0)
        return nullptr;
    const std::string plain = m_section + key;
    for (int i = index; i >= 1; --i) {
        if (const IniFileImage::Entry* e = m_image->find(std::to_string(i) + plain))
            return e;
    }
    const IniFileImage::Entry* e = m_image->find(plain);
    return e && !e->isSection ? e : nullptr;
}

bool CIniFileJob::readString(const char* key, char* out, int index, std::size_t outSize)
{
    const IniFileImage::Entry* e = lookup(key, index);
    if (!e || !out || outSize == 0)
        return false;
    copyBounded(out, outSize, e->value.c_str());
    return e->value.size() < outSize;
}

bool CIniFileJob::readInt(const char* key, int* out, int index)
{
    const IniFileImage::Entry* e = lookup(key, index);
    if (!e)
        return false;
    int v = 0;
    if (!parseWholeDecimal(e->value, &v))
        v = 0;
    if (out)
        *out = v;
    return true;
}

const char* CIniFileJob::startSplit(const char* text, const char* delims)
{
    copyBounded(m_delims, sizeof m_delims, delims);
    copyBounded(t_split.text, sizeof t_split.text, text);
    t_split.active = true;
    t_split.save = nullptr;
    return strtok_r(t_split.text, m_delims, &t_split.save);
}

const char* CIniFileJob::continueSplit() const
{
    if (!t_split.active)
        return nullptr;
    return strtok_r(nullptr, m_delims, &t_split.save);
}

void CIniFileJob::firstToken(const char* text, const char* delims, char* out, std::size_t outSize)
{
    copyBounded(out, outSize, startSplit(text, delims));
}

QString CIniFileJob::firstTokenString(const char* text, const char* delims)
{
    const char* token = startSplit(text, delims);
    return token ? QString::fromLatin1(token) : QString();
}

void CIniFileJob::nextToken(char* out, std::size_t outSize)
{
    copyBounded(out, outSize, continueSplit());
}

int CIniFileJob::firstInt(const char* text, const char* delims)
{
    return tokenToInt(startSplit(text, delims));
}

int CIniFileJob::nextInt()
{
    return tokenToInt(continueSplit());
}

unsigned int CIniFileJob::firstHex(const char* text, const char* delims)
{
    return tokenToHex(startSplit(text, delims));
}

unsigned int CIniFileJob::nextHex()
{
    return tokenToHex(continueSplit());
}
