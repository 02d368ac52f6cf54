"""The voice library file layout: "libraryfile_Com", "libraryfile_Header",
"libraryfile_VoiceHeader", "libraryfile_Directory" and "library_Voice_Data".

The image is the 522,624 bytes that the sibling-file converters write, with
their places for names and voices: the normal-voice directory at 608, the
drum directory at 8,832, the plug-in directory at 9,888 (32 bytes a voice),
normal voices at 39,712 (960 bytes), drum voices at 286,528 (5,072 bytes)
and plug-in voices at 455,008 (352 bytes). Directory and voice-data entry k
describe voice-memory category k, the six user banks."""

from layout import VOICE_BYTES
from sections import voicemem
from tpm import Section

FILE_SIZE = 522624
HEADER_OFFSET, HEADER_SIZE = 0, 128
HEADER = 'CORLISS_TLM Voice Library 1.0'
VOICE_HEADER_OFFSET, VOICE_HEADER_SIZE = 128, 480
VOICE_HEADER = 'VOICE DATA'
DIRECTORY_OFFSET, DIRECTORY_RECORD = 608, 32
VOICE_DATA_OFFSET = 39712

# bank: (voices, absolute directory start, absolute record start, stride,
# bank block address list = the voice kind's template)
BANKS = [
    (128, 608, 39712, 960, 0),
    (128, 4704, 162592, 960, 0),
    (32, 8832, 286528, 5072, 1),
    (64, 9888, 455008, 352, 2),
    (64, 11936, 477536, 352, 2),
    (64, 13984, 500064, 352, 2),
]
# Where the sibling editors' names start: the directory ends before the
# normal voices, the first of the voice records.
DIRECTORY_END = 16032


def check():
    """The layout the readers rely on: every region inside the image, the
    banks in the voice memory's order, records large enough for a voice."""
    if not HEADER or len(HEADER) > HEADER_SIZE or len(VOICE_HEADER) > VOICE_HEADER_SIZE:
        raise AssertionError('header texts do not fit their regions')
    if HEADER.startswith('Q73'):
        raise AssertionError('the library header must differ from the sibling headers')
    if HEADER_OFFSET + HEADER_SIZE > VOICE_HEADER_OFFSET or \
            VOICE_HEADER_OFFSET + VOICE_HEADER_SIZE > DIRECTORY_OFFSET:
        raise AssertionError('header regions overlap')
    end_dir, end_rec = DIRECTORY_OFFSET, VOICE_DATA_OFFSET
    for k, (voices, dir_at, rec_at, stride, lst) in enumerate(BANKS):
        cat = voicemem.CATEGORIES[k]
        if cat[1] != voices or cat[2] != lst:
            raise AssertionError('bank %d does not match voice category %d' % (k, k))
        if stride < VOICE_BYTES[lst]:
            raise AssertionError('bank %d: records of %d bytes hold no voice' % (k, stride))
        if dir_at < end_dir or rec_at < end_rec:
            raise AssertionError('bank %d overlaps the bank before it' % k)
        end_dir = dir_at + voices * DIRECTORY_RECORD
        end_rec = rec_at + (voices - 1) * stride + VOICE_BYTES[lst]
    if end_dir > DIRECTORY_END or end_rec > FILE_SIZE:
        raise AssertionError('the library layout leaves its regions')


def sections():
    check()
    com = Section('libraryfile_Com')
    com.set('file_extension', 'hq1')
    com.set('file_filter_w', 'Corliss Voice Library (*.hq1)')
    com.set('file_filter_r', 'Corliss Voice Files (*.hq1 *.hq2 *.hq3 *.hq4 *.hq5 *.hq6)')
    com.set('fileSize', FILE_SIZE)

    header = Section('libraryfile_Header')
    header.set('mem_offset', HEADER_OFFSET)
    header.set('mem_size', HEADER_SIZE)
    header.set('header', HEADER)

    voice_header = Section('libraryfile_VoiceHeader')
    voice_header.set('mem_offset', VOICE_HEADER_OFFSET)
    voice_header.set('mem_size', VOICE_HEADER_SIZE)
    voice_header.set('header', VOICE_HEADER)

    directory = Section('libraryfile_Directory')
    directory.set('mem_offset', DIRECTORY_OFFSET)
    directory.set('mem_size', DIRECTORY_END - DIRECTORY_OFFSET)
    directory.set('directorySize', DIRECTORY_RECORD)
    directory.table([[k, voices, dir_at - DIRECTORY_OFFSET]
                     for k, (voices, dir_at, _, _, _) in enumerate(BANKS)])

    data = Section('library_Voice_Data')
    data.set('mem_offset', VOICE_DATA_OFFSET)
    data.set('mem_size', FILE_SIZE - VOICE_DATA_OFFSET)
    data.table([[k, voices, rec_at - VOICE_DATA_OFFSET, stride, lst]
                for k, (voices, _, rec_at, stride, lst) in enumerate(BANKS)])
    return [com, header, voice_header, directory, data]
