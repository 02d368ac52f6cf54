"""Initial-data links ("InitLinkList", "Init adrs", "Init data",
"InitDataMapList"): link k uses target list k and value map k; the data
sets are shared between links."""

import linkdefs
import memory
from tpm import Section, hexbytes, named_list


def _item_lines(item):
    def data(v):
        return memory.pack(item.asgn, v, item.size)
    lo, hi = data(item.lo), data(item.hi)
    value = (0xFF,) * item.size if item.value is linkdefs.KEEP else data(item.value)
    lines = [['%02X' % item.size, '%02X' % lo[0], '%02X' % hi[0], '%02X' % value[0],
              memory.asgn_number(item.asgn), memory.disp_number(item.disp), item.name]]
    for k in range(1, item.size):
        lines.append([k, '%02X' % lo[k], '%02X' % hi[k], '%02X' % value[k]])
    return lines


def sections():
    sets = linkdefs.data_sets()
    set_index = {id(s): i for i, s in enumerate(sets)}
    links = Section('InitLinkList').table([i, i] for i in range(len(linkdefs.LINKS)))
    targets = [Section('InitAdrs_%s' % l.name).table(
        [memory.MIDI_TYPE, hexbytes((0, 0, low)), 'FFFF00'] for low in l.targets)
        for l in linkdefs.LINKS]
    data = []
    for s in sets:
        sec = Section(s.name)
        sec.set('prmSize', [len(s.items), s.transmit])
        sec.table(line for item in s.items for line in _item_lines(item))
        data.append(sec)
    maps = [Section('InitMap_%s' % l.name).table([key, set_index[id(s)]] for key, s in l.keys)
            for l in linkdefs.LINKS]
    return ([links] + named_list('Init adrs', targets) + named_list('Init data', data)
            + named_list('InitDataMapList', maps))
