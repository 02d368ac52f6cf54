"""Library header templates ("LibHdrTplList"): per voice kind the items a
voice library file keeps for each voice. A row is
kind (0 number, 1 text), address length, MIDI type, address, second address,
size, further value, text."""

from layout import VOICES
from tpm import Section, hexbytes, named_list

# Items of every template: (kind, address length, low bytes of the address
# within the kind's ComExtra block or None, size, further value, text).
# The voice number is not read from voice memory; its further value is the
# display style of its text (3: "%3d" of the number + 1).
ITEMS = [
    (1, 3, (0x70, 0x00), 10, 0, 'Name'),
    (0, 0, None, 1, 3, 'Number'),
    (0, 3, (0x70, 0x0C), 1, 0, 'Category'),
]


def _row(high, item):
    kind, adrs_len, low, size, further, text = item
    # No token may be empty (a run of delimiters counts as one), so an item
    # without an address carries a placeholder byte.
    adrs = hexbytes((high,) + low) if low else '00'
    return [kind, adrs_len, 0, adrs, adrs, size, further, text]


def sections():
    templates = []
    for kind, high, _ in VOICES:
        templates.append(Section('LibHdr' + kind).table(_row(high, i) for i in ITEMS))
    return named_list('LibHdrTplList', templates)
