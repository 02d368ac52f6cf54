#pragma once

// The library image of the session stream. With the library-file class in
// the core the stream holds its image; until then a stand-in with the same
// stream form keeps the stored voices of the user banks.

#if __has_include("CLibraryFile.h")
#include "CLibraryFile.h"
#define CORLISS_HAS_LIBRARY_FILE 1
using SessionImage = CLibraryFile;
#else
#define CORLISS_HAS_LIBRARY_FILE 0

#include <corliss_export.h>

#include <QDataStream>
#include <QString>

#include <cstdint>

class CPrmCtrl;

// The voices of every editable category, category after category, written
// as a 32-bit length and the bytes.
class CORLISS_EXPORT SessionImage {
public:
    SessionImage(CPrmCtrl* controller, const QString& name);
    int fileSize() const;
    bool saveToStream(QDataStream& s);
    // Reads an image of exactly fileSize() bytes into out; false, with out
    // unspecified, for any other length or a short stream.
    bool loadFromStream(QDataStream& s, uint8_t* out);
    bool applyToMemory(const uint8_t* data);

private:
    CPrmCtrl* m_ctrl;
};
#endif
