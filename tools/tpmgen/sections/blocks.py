"""The memory blocks ("block_list" and one section per block) and the part
addresses for solo and mute ("solo_mute_info").

A parameter line is: address, range index, offset, size, minimum, maximum
and starting data byte (hex), assign style, display style, link, name; each
further data byte of a parameter has a line of its own whose first four
values are not read."""

import memory
from tpm import Section, hexbytes


def _block(b):
    s = Section('Blk' + b.name)
    s.set('MemSize', b.mem_size)
    s.set('midi', memory.MIDI_TYPE)
    s.set('adrsInfoSize', len(b.ranges))
    for i, r in enumerate(b.ranges):
        s.set('info%d' % i, [hexbytes(r.lowest), hexbytes(r.highest), hexbytes(r.repeat_low),
                             hexbytes(r.repeat_high), r.step])
    s.set('Name', b.name)
    s.set('BlkPrmSize', len(b.params))
    s.set('size', b.line_count())
    line = 0
    for p in b.params:
        lo, hi, init = p.data(p.lo), p.data(p.hi), p.data(p.init)
        s.set(line, [hexbytes(p.adrs), p.range_index, p.offset, p.size, '%02X' % lo[0],
                     '%02X' % hi[0], '%02X' % init[0], memory.asgn_number(p.asgn),
                     memory.disp_number(p.disp), p.link, p.name])
        line += 1
        for k in range(1, p.size):
            adrs = p.adrs[:2] + (p.adrs[2] + k,)
            s.set(line, [hexbytes(adrs), p.range_index, p.offset + k, 1, '%02X' % lo[k],
                         '%02X' % hi[k], '%02X' % init[k]])
            line += 1
    return s


# The part volume silences a part.
PART_ADDRESS_LOW = 0x0B
PARTS = 16


def sections():
    blocks = memory.blocks()
    out = [Section('block_list').table('Blk' + b.name for b in blocks)]
    out += [_block(b) for b in blocks]
    solo = Section('solo_mute_info')
    solo.set('solo_mode', 1)
    solo.set('mute_mode', 1)
    solo.set('midi_format', memory.MIDI_TYPE)
    solo.table(hexbytes((0x37, p, PART_ADDRESS_LOW)) for p in range(PARTS))
    out.append(solo)
    return out
