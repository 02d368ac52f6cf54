"""MIDI message formats ("midi_format", "midi_format_list").

Messages (n = device number, low nibble; 7D is the non-commercial
manufacturer id, 4F our model byte):
  parameter change  F0 7D 1n 4F hh mm ll data F7
  bulk dump         F0 7D 0n 4F cH cL hh mm ll data cs F7
                    (count cH cL = n >> 8, n & 0xFF; checksum over the
                    count, the address and the data)
  bulk request      F0 7D 2n 4F hh mm ll [interval] F7
"""

from collections import namedtuple

from tpm import Section, named_list

NONE = 0xFFFF

Format = namedtuple('Format', 'name kind template device count adrs checksum adrs_len')

# kind 0: system exclusive.
FORMATS = [
    Format('FmtParam', 0, 'F07D104F', device=2, count=NONE, adrs=4, checksum=NONE, adrs_len=3),
    Format('FmtDump', 0, 'F07D004F', device=2, count=4, adrs=6, checksum=4, adrs_len=3),
    Format('FmtRequest', 0, 'F07D204F', device=2, count=NONE, adrs=4, checksum=NONE, adrs_len=3),
]
_INDEX = {f.name: i for i, f in enumerate(FORMATS)}

# MIDI types: (parameter format, unused, request format, dump format). Every
# block of the instrument is of type 0.
TYPES = [
    ('FmtParam', 'FmtParam', 'FmtRequest', 'FmtDump'),
]
PARAM_TYPE = 0


def _types():
    s = Section('midi_format')
    rows = []
    for param, _, request, dump in TYPES:
        # The second index is kept by the reader and used by nobody: 0.
        rows.append([_INDEX[param], 0, _INDEX[request], _INDEX[dump]])
    return s.table(rows)


def _format(f):
    s = Section(f.name)
    s.set('midi_type', f.kind)
    s.set('midi_format', [len(f.template) // 2, f.template])
    s.set('device_num_pos', f.device)
    s.set('byte_count_pos', f.count)
    s.set('adrs_pos', f.adrs)
    s.set('checksum', [f.checksum, 0])
    s.set('header', 0)
    s.set('adrsLen', f.adrs_len)
    s.set('modify_flag', 0)
    return s


def sections():
    return [_types()] + named_list('midi_format_list', [_format(f) for f in FORMATS])


def adrs_len(midi_type):
    return FORMATS[_INDEX[TYPES[midi_type][0]]].adrs_len
