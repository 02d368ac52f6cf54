#pragma once

// Pieces of small definition files for the memory-map, link and style
// tests, and a controller loaded from such a file with a port that records
// what it sends.

#include "ParamsTestSupport.h"

#include <CPrmCtrl.h>

#include <QByteArray>

#include <memory>

// MIDI type 0: parameter changes F0 7D 1n 4F hh mm ll data F7 (three
// address bytes); MIDI type 1: a format without an address.
inline QByteArray formatSections()
{
    return crlf({"[midi_format]", "size=2", "0=0,0,0,0", "1=1,0,1,1",
                 "[midi_format_list]", "size=2", "0=FmtParam", "1=FmtNone",
                 "[FmtParam]", "midi_type=0", "midi_format=4,F07D104F", "device_num_pos=2",
                 "byte_count_pos=65535", "adrs_pos=4", "checksum=65535,0", "header=0", "adrsLen=3",
                 "modify_flag=0",
                 "[FmtNone]", "midi_type=0", "midi_format=4,F07D104F", "device_num_pos=2",
                 "byte_count_pos=65535", "adrs_pos=4", "checksum=65535,0", "header=0", "adrsLen=0",
                 "modify_flag=0"});
}

inline QByteArray commonSection(const char* editMode = "edit_mode=1")
{
    return crlf({"[common_info]", editMode});
}

// A block list naming the given block sections.
inline QByteArray blockList(std::initializer_list<const char*> sections)
{
    QByteArray out = "[block_list]\r\nsize=" + QByteArray::number(int(sections.size())) + "\r\n";
    int i = 0;
    for (const char* s : sections)
        out += QByteArray::number(i++) + "=" + s + "\r\n";
    return out;
}

inline QByteArray noLinks()
{
    return crlf({"[InitLinkList]", "size=0", "[Init adrs]", "size=0", "[Init data]", "size=0",
                 "[InitDataMapList]", "size=0"});
}

inline QByteArray noStyles()
{
    return crlf({"[DispStyleList]", "size=0", "[AssignStyleList]", "size=0",
                 "[AssignStyleDataList]", "size=0"});
}

// A voice memory without categories or templates.
inline QByteArray noVoiceMemory()
{
    return crlf({"[voice_memory_category]", "size=0", "[voice_memory_template]", "size=0"});
}

// Block "A": 40 00 00 - 40 00 03, one byte at 00, a two-byte parameter at 01
// and one byte at 03.
inline QByteArray blockA()
{
    return crlf({"[BlkA]", "MemSize=4", "midi=0", "adrsInfoSize=1",
                 "info0=400000,400003,000000,000000,0", "Name=A", "BlkPrmSize=3", "size=4",
                 "0=400000,0,0,1,00,7F,10,0,0,65535,First",
                 "1=400001,0,1,2,00,7F,01,4,0,65535,Word",
                 "2=400002,0,2,1,00,0F,02",
                 "3=400003,0,3,1,05,0A,07,0,0,65535,Last"});
}

// Block "Parts": 37 p 00 - 37 p 01 for 16 parts, two bytes apart.
inline QByteArray blockParts()
{
    return crlf({"[BlkParts]", "MemSize=32", "midi=0", "adrsInfoSize=1",
                 "info0=370000,370F01,000000,000F00,2", "Name=Parts", "BlkPrmSize=2", "size=2",
                 "0=370000,0,0,1,00,7F,00,0,0,65535,Program",
                 "1=370001,0,1,1,00,7F,64,0,0,65535,Volume"});
}

// Solo and mute on the volume of parts 0 to 3.
inline QByteArray soloMuteParts()
{
    return crlf({"[solo_mute_info]", "solo_mode=1", "mute_mode=1", "midi_format=0", "size=4",
                 "0=370001", "1=370101", "2=370201", "3=370301"});
}

// Empty tables of the rest of the controller's load order: header
// templates, bank block addresses and the bulk lists.
inline QByteArray noControllerTables()
{
    return crlf({"[LibHdrTplList]", "size=0", "[bank_block_adrs_list]", "size=0", "[header]", "size=0",
                 "[hooter]", "size=0", "[bulk_req_list]", "time_out=0", "ReqWaitTime=0", "size=0",
                 "[bulk_out_list]", "size=0", "[bulk_out_item_list]", "size=0", "[bulk_out_current_list]",
                 "size=0", "[EditBuffSelPrmChngList]", "size=0"});
}

// One damage to a definition file: the text `from` becomes `to`.
struct Mutation {
    const char* what;
    const char* from;
    QByteArray to;
};

// Writes the base file with each mutation applied; refused(path) must hold
// for every one of them.
template <typename Refused>
void expectEachMutationRefused(TempFiles& files, const QByteArray& base, const std::vector<Mutation>& cases,
                               Refused refused)
{
    for (const Mutation& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = base;
        ASSERT_TRUE(file.contains(c.from));
        file.replace(c.from, c.to);
        EXPECT_TRUE(refused(files.write(file)));
    }
}

struct LoadedCtrl {
    std::unique_ptr<CPrmCtrl> ctrl = std::make_unique<CPrmCtrl>();
    CapturePort port;
    int loaded = 0;

    explicit LoadedCtrl(const QString& path)
    {
        loaded = ctrl->load(path);
        ctrl->setPort(&port, 0);
    }
    CEditorBlk& map() { return ctrl->editorBlk(); }
};
