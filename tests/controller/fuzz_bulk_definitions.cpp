// Fuzz entry of the bulk-dump definitions: any bytes after a fixed MIDI
// format section either load or fail cleanly, and the accessors stay within
// what was read.

#include <CBulk.h>
#include <CIniFileJob.h>
#include <CMidiFormat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>

#include <unistd.h>

namespace {

const char kFormats[] =
    "[midi_format]\r\nsize=1\r\n0=0,0,0,0\r\n[midi_format_list]\r\nsize=1\r\n0=FmtParam\r\n"
    "[FmtParam]\r\nmidi_type=0\r\nmidi_format=4,F07D104F\r\ndevice_num_pos=2\r\nbyte_count_pos=65535\r\n"
    "adrs_pos=4\r\nchecksum=65535,0\r\nheader=0\r\nadrsLen=3\r\nmodify_flag=0\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file for every input of the process; the reader's cache, which
    // keeps a parsed file for the process's life, is emptied after each, so
    // the next input is read afresh and a long campaign stays in bounded
    // memory.
    static const QString path = QDir::tempPath() + QStringLiteral("/corliss_fuzz_bulk_%1.tpm")
                                                       .arg(static_cast<qulonglong>(getpid()));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(kFormats);
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CMidiFormat formats;
    if (formats.load(path)) {
        CBulk bulk;
        bulk.init(nullptr, nullptr, nullptr, &formats);
        bulk.loadDefinitions(path);
        for (int i = -1; i <= bulk.bulkOutListSize(); ++i) {
            bulk.listItemName(i);
            bulk.multipleHeader(i);
            bulk.hasMultipleFooter(i);
        }
        bulk.currentItem(0);
    }
    QFile::remove(path);
    CIniFileJob::forgetCachedFiles();
    return 0;
}
