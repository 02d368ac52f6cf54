"""The chunked container form of the library file: "QBDX_Format",
"QBDX_CHUNK_INFO", "QBDX_DATA_INFO" and the template container file.

The shipped library stays flat (libraryfile_Com has no fileFormat key);
these sections are read only by a definition file that asks for the
container form, and the template is the file such a library starts from.

Template layout (numbers big-endian): a 32-byte header; the chunk
information area of 80 bytes, whose first byte holds the chunk count and
whose 8-byte entries (ID, offset from the file start; 0xFFFFFFFF: absent)
start one byte later; then the chunks, each a 32-byte head and 32-byte
records. The root list has one record per voice of the six user banks in
bank order; each voice kind has a name chunk and a data chunk, whose records
are the kind's banks one after the other. A data record holds at bytes 8 to
11 where the voice's blocks lie, relative to the chunk's start; the blocks
follow the records, back to back."""

import struct

from layout import VOICE_BYTES
from sections import voicemem
from tpm import Section

DATA_FILE = 'TLMCORLISS.qbd'
DUPLICATE_FILE = 'TLMCORLISS_Backup.qbd'
HEADER_SIZE = 32
CHUNK_INFO_SIZE = 80
RECORD = 32
CHUNK_HEAD = 32
NAME_FIELD = 16
ROOT = ('VoiceList', 'VLST')
# Byte of a root-list record that takes the voice's category value.
ROOT_VALUE_POSITION = 2
# One pair per voice kind, in the order of the bank block address lists.
PAIRS = [('NMNO', 'DTNO'), ('NMDR', 'DTDR'), ('NMPL', 'DTPL')]
# A listed but absent chunk, so that readers meet the marker in every file.
ABSENT = 'UNDO'
MAGIC = b'QBDX'
HEADER_TEXT = b'CORLISS_TLM Library'
BANKS = 6


def banks():
    """(pair, first record, voices) of each user bank, category k = bank k."""
    out, used = [], [0] * len(PAIRS)
    for k in range(BANKS):
        _, voices, template, *_ = voicemem.CATEGORIES[k]
        out.append((template, used[template], voices))
        used[template] += voices
    return out, used


def _chunk(chunk_id, body):
    head = chunk_id.encode('latin-1') + struct.pack('>II', len(body), len(body) // RECORD)
    return head.ljust(CHUNK_HEAD, b'\0') + body


def template():
    bank_list, per_pair = banks()
    # Root list: bytes 0-1 the voice's place in the list, 2 its category
    # value, 3 the bank, 4-5 the voice; the name from byte 16.
    root = bytearray()
    n = 0
    for k, (_, _, voices) in enumerate(bank_list):
        for v in range(voices):
            root += struct.pack('>HBBH', n, 0, k, v).ljust(RECORD, b'\0')
            n += 1
    chunks = [(ROOT[1], bytes(root))]
    for p, (name_id, data_id) in enumerate(PAIRS):
        count = per_pair[p]
        owners = [(k, v) for k, (pair, _, voices) in enumerate(bank_list) if pair == p
                  for v in range(voices)]
        # Name records: the name in bytes 0-15, bank and voice behind it.
        names = b''.join(bytes(NAME_FIELD) + struct.pack('>BH', k, v).ljust(RECORD - NAME_FIELD, b'\0')
                         for k, v in owners)
        data_start = CHUNK_HEAD + count * RECORD
        # Data records: bank, voice, where the voice lies and its length.
        records = b''.join(struct.pack('>BxH4xII', k, v, data_start + r * VOICE_BYTES[p], VOICE_BYTES[p])
                           .ljust(RECORD, b'\0')
                           for r, (k, v) in enumerate(owners))
        chunks.append((name_id, names))
        chunks.append((data_id, records + bytes(count * VOICE_BYTES[p])))
    entries = len(chunks) + 1
    if 1 + 8 * entries > CHUNK_INFO_SIZE:
        raise AssertionError('the chunk information area is too small')
    info = bytearray([entries])
    offset = HEADER_SIZE + CHUNK_INFO_SIZE
    body = bytearray()
    for chunk_id, data in chunks:
        info += chunk_id.encode('latin-1') + struct.pack('>I', offset)
        block = _chunk(chunk_id, data)
        body += block
        offset += len(block)
    info += ABSENT.encode('latin-1') + struct.pack('>I', 0xFFFFFFFF)
    header = (MAGIC + struct.pack('>HI', 1, offset) + HEADER_TEXT).ljust(HEADER_SIZE, b'\0')
    if len(header) != HEADER_SIZE:
        raise AssertionError('the header text does not fit the header')
    image = header + bytes(info).ljust(CHUNK_INFO_SIZE, b'\0') + bytes(body)
    check(image)
    return image


def check(image):
    """Every record, data position and voice inside the file; the banks in
    the voice memory's order and kinds."""
    bank_list, per_pair = banks()
    for k, (pair, first, voices) in enumerate(bank_list):
        cat = voicemem.CATEGORIES[k]
        if cat[2] != pair or not cat[3]:
            raise AssertionError('bank %d does not match voice category %d' % (k, k))
    if voicemem.NAME_LENGTH > NAME_FIELD:
        raise AssertionError('voice names do not fit the name fields')
    if len(image) <= HEADER_SIZE + CHUNK_INFO_SIZE:
        raise AssertionError('the template holds no chunks')
    for p in range(len(PAIRS)):
        at = image.find(PAIRS[p][1].encode('latin-1'), HEADER_SIZE + 1, HEADER_SIZE + CHUNK_INFO_SIZE)
        origin = struct.unpack('>I', image[at + 4:at + 8])[0]
        for r in range(per_pair[p]):
            rec = origin + CHUNK_HEAD + r * RECORD
            pos = struct.unpack('>I', image[rec + 8:rec + 12])[0]
            if origin + pos + VOICE_BYTES[p] > len(image):
                raise AssertionError('voice data of %s record %d leaves the file' % (PAIRS[p][1], r))


def file_size():
    return len(template())


def sections():
    fmt = Section('QBDX_Format')
    fmt.set('DataFile', DATA_FILE)
    fmt.set('DuplicateFile', DUPLICATE_FILE)
    fmt.set('FileHeaderSize', HEADER_SIZE)
    fmt.set('ChunkInformationSize', CHUNK_INFO_SIZE)

    chunks = Section('QBDX_CHUNK_INFO')
    chunks.set('root', [ROOT[0], ROOT[1], ROOT_VALUE_POSITION])
    chunks.table([list(p) for p in PAIRS])

    data = Section('QBDX_DATA_INFO')
    data.table([[pair, first] for pair, first, _ in banks()[0]])
    return [fmt, chunks, data]


def files():
    return [(DATA_FILE, template())]
