"""The parameter memory: every memory block with its address ranges and its
parameters (place, size, range, starting value, styles, link, name), built
from the voice layout, the named-parameter tables and the rules of
prmrules.py. Every byte of a block belongs to one parameter; bytes that no
control names are reserved one-byte parameters without a text."""

import os
import sys

import layout
import linkdefs
import prmnames
import prmrules
import styletables

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'namedprm'))
import gen_named_prm  # noqa: E402

NAMED_SOURCE = os.path.join(HERE, '..', 'namedprm', 'named_prm.txt')
NO_LINK = 65535
MIDI_TYPE = layout.VOICE_MIDI_TYPE


class Range:
    def __init__(self, high, middle, first, last, base, repeat=None, step=0):
        self.lowest = (high, middle, first)
        self.highest = (high, middle if repeat is None else repeat, last)
        self.repeat_low = (0, 0, 0)
        self.repeat_high = (0, 0 if repeat is None else repeat, 0)
        self.step = step
        self.base = base  # image offset of the range's first address

    def instances(self):
        n = 1
        for lo, hi in zip(self.repeat_low, self.repeat_high):
            n *= hi - lo + 1
        return n

    def holds(self, adrs):
        return all(lo <= a <= hi for a, lo, hi in zip(adrs, self.lowest, self.highest))


class Param:
    def __init__(self, adrs, range_index, offset, size, lo, hi, init, asgn, disp, link, name):
        self.adrs = adrs
        self.range_index = range_index
        self.offset = offset
        self.size = size
        self.lo, self.hi, self.init = lo, hi, init  # plain values
        self.asgn = asgn
        self.disp = disp
        self.link = link
        self.name = name

    def data(self, value):
        return pack(self.asgn, value, self.size)


class Block:
    def __init__(self, name, ranges, mem_size=None):
        self.name = name
        self.ranges = ranges
        self.params = []
        self.mem_size = mem_size

    def line_count(self):
        return sum(p.size for p in self.params)


def pack(asgn, value, size):
    """A plain value as data bytes of an assign style."""
    if isinstance(asgn, str):
        codes = styletables.ASSIGN[styletables.asgn(asgn) - styletables.FIRST_TABLE].codes
        code = codes[value]
        return tuple((code >> (8 * (size - 1 - i))) & 0xFF for i in range(size))
    if asgn == 4:
        if size != 2 or not 0 <= value < 1 << 14:
            raise AssertionError('14-bit value %d in %d bytes' % (value, size))
        return ((value >> 7) & 0x7F, value & 0x7F)
    if asgn == 1:
        if size != 4 or not 0 <= value <= 0xFFFF:
            raise AssertionError('nibble value %d in %d bytes' % (value, size))
        return tuple((value >> s) & 0x0F for s in (12, 8, 4, 0))
    if asgn == 0:
        return tuple((value >> (8 * (size - 1 - i))) & 0xFF for i in range(size))
    raise AssertionError('no packing for assign style %r' % asgn)


def asgn_number(asgn):
    return styletables.asgn(asgn) if isinstance(asgn, str) else asgn


def disp_number(disp):
    return styletables.disp(disp) if isinstance(disp, str) else disp


def _short(named):
    """The control name without its kind prefix, so links shared by kinds
    name their targets alike (kNrmElmEQ1Freq and kDrmKeyEQ1Freq are both
    EQ1Freq)."""
    for prefix in ('kNrmCom', 'kDrmCom', 'kPlgCom', 'kNrmElm', 'kPlgElm', 'kDrmKey',
                   'kNrmAud', 'kDrmAud', 'kPlgAud', 'kPlgNtv', 'kNrm', 'kDrm', 'kPlg'):
        if named.startswith(prefix):
            return named[len(prefix):]
    return named


def _named_rows():
    """(high, middle or None for one per instance, low) -> control name."""
    rows = {}
    for block, first, second, prms in gen_named_prm.parse(NAMED_SOURCE):
        for name, low in prms:
            if second == 0:
                key = (first, None, low)
            else:
                key = (second, first, low)
            rows[key] = name
    return rows


def _fill(block, rows, ctx, reserved_only=False):
    """Parameters for every address of the block's ranges."""
    for ri, r in enumerate(block.ranges):
        high, middle, first = r.lowest
        low = first
        while low <= r.highest[2]:
            adrs = (high, middle, low)
            named = rows.get((high, middle, low)) or rows.get((high, None, low))
            spec = None
            if named and not reserved_only:
                spec, number = prmrules.spec_of(named)
                if spec is None:
                    raise AssertionError('no rule for %s' % named)
                name = prmnames.shown(named, _short(named))
                c = dict(ctx, number=number)
            elif (high, low) in ctx.get('own', {}):
                name, spec = ctx['own'][(high, low)]
                c = ctx
            if spec is None:
                spec, name, c = prmrules.RESERVED, prmnames.NAMES['Reserved'], ctx
            init = spec.init(c) if callable(spec.init) else spec.init
            if ctx.get('reserved_init') and not named and (high, low) in ctx['reserved_init']:
                init = ctx['reserved_init'][(high, low)]
            if low + spec.size - 1 > r.highest[2]:
                raise AssertionError('%s runs past its range' % name)
            for k in range(1, spec.size):
                inner = (high, middle, low + k)
                if rows.get(inner) or rows.get((high, None, low + k)):
                    raise AssertionError('%s covers a named address' % name)
            link = linkdefs.LINK_INDEX[spec.link] if spec.link else NO_LINK
            block.params.append(Param(adrs, ri, r.base + low - first, spec.size, spec.lo, spec.hi,
                                      init, spec.asgn, spec.disp, link, name))
            low += spec.size


def _voice_blocks():
    """Blocks of the voice layout, in its order, with the spans that pack
    them."""
    spans = {
        'Common': {0x40: [(0x00, 0x13), (0x40, 0x40)], 0x46: [(0x00, 0x08), (0x40, 0x42)],
                   0x4C: [(0x00, 0x0C)]},
    }
    out = []
    for kind, high, blocks in layout.VOICES:
        for vb in blocks:
            h, m, first = vb.adrs
            ctx = {}
            suffix = vb.name[3:]
            if suffix == 'Common':
                s = spans['Common'][h]
            elif vb.name.startswith('NrmElmLFO'):
                s = [(0x40, 0x47), (0x50, 0x53)]
            elif vb.name.startswith('DrmKey'):
                s = [(0x00, 0x12), (0x20, 0x2B)]
            else:
                s = [(first, first + vb.size - 1)]
            if vb.name.startswith('NrmElm'):
                ctx['element'] = m
            if vb.name.startswith('NrmElm') and h == 0x41 and first == 0:
                # The element's own index stands in its third byte.
                ctx['reserved_init'] = {(0x41, 0x02): m}
            if vb.name.startswith('DrmKey'):
                ctx['key'] = m
            block = Block(vb.name, [Range(h, m, a, b, 0) for a, b in s])
            base = 0
            for r, (a, b) in zip(block.ranges, s):
                r.base = base
                base += b - a + 1
            if vb.name.startswith('DrmKey'):
                # The key's pitch, filter and EQ bytes live at 48, 49 and 4A.
                for hh, (a, b) in ((0x48, (0x00, 0x02)), (0x49, (0x00, 0x07)), (0x4A, (0x00, 0x07))):
                    r = Range(hh, m, a, b, base)
                    block.ranges.append(r)
                    base += b - a + 1
            block.mem_size = base
            if block.mem_size != vb.size:
                raise AssertionError('%s: %d bytes, layout says %d' % (vb.name, base, vb.size))
            out.append((block, ctx))
    return out


def _other_blocks():
    out = []
    for name, high, middle in (('NrmAudition', 0x40, 0x07), ('DrmAudition', 0x46, 0x06),
                               ('PlgAudition', 0x4C, 0x06)):
        out.append((Block(name, [Range(high, middle, 0x00, 0x03, 0)], 4), {}))
    system = Block('System', [Range(0x36, 0x00, 0x00, 0x63, 0)], 100)
    out.append((system, {'own': {(0x36, low): (n, s) for low, n, s in prmrules.SYSTEM}}))
    # One part block for all sixteen parts.
    part = Block('Part', [Range(0x37, 0x00, 0x00, 0x27, 0, repeat=0x0F, step=0x28)], 16 * 0x28)
    out.append((part, {'own': {(0x37, low): (n, s) for low, n, s in prmrules.PART}}))
    return out


def _index(blocks):
    """Parameters of the one-instance blocks by address."""
    return {p.adrs: p for b in blocks if b.ranges[0].instances() == 1 for p in b.params}


def _apply_initial_links(blocks):
    """The definition lines of every link target are those that its
    selector's starting value implies, so the core's re-application of the
    links after loading changes nothing."""
    index = _index(blocks)
    for b in blocks:
        for p in b.params:
            if p.link == NO_LINK:
                continue
            link = linkdefs.LINKS[p.link]
            key = ''.join('%02X' % x for x in p.data(p.init))
            sets = dict(link.keys)
            if key not in sets:
                raise AssertionError('%s: starting value %s has no data set' % (p.name, key))
            for low, item in zip(link.targets, sets[key].items):
                target = index.get((p.adrs[0], p.adrs[1], low))
                if target is None:
                    raise AssertionError('%s: no target at low byte %02X' % (p.name, low))
                if item.size != target.size:
                    raise AssertionError('%s: item of %d bytes' % (target.name, item.size))
                target.lo, target.hi = item.lo, item.hi
                target.asgn, target.disp, target.name = item.asgn, item.disp, item.name
                if item.value is not linkdefs.KEEP:
                    target.init = item.value
                elif item.size == 1:
                    target.init = min(max(target.init, item.lo), item.hi)


def build():
    rows = _named_rows()
    blocks = []
    for block, ctx in _voice_blocks() + _other_blocks():
        _fill(block, rows, ctx, reserved_only=block.name == 'PluginNative')
        if block.mem_size is None:
            block.mem_size = block.line_count()
        blocks.append(block)
    _apply_initial_links(blocks)
    check(blocks, rows)
    return blocks


def check(blocks, rows):
    prmnames.check([p.name for b in blocks for p in b.params]
                   + [item.name for s in linkdefs.data_sets() for item in s.items])
    spans = []
    for b in blocks:
        per_instance = b.ranges[0].instances()
        if b.line_count() * per_instance != b.mem_size:
            raise AssertionError('%s: %d lines for %d bytes' % (b.name, b.line_count(), b.mem_size))
        if len(b.params) > 255:
            raise AssertionError('%s: too many parameters' % b.name)
        for r in b.ranges:
            if r.lowest[0] in (0x01, 0x02):
                raise AssertionError('%s: high byte of a pseudo address' % b.name)
            spans.append((b.name, r))
        for p in b.params:
            for v in (p.lo, p.hi, p.init):
                if any(x > 0x7F for x in p.data(v)):
                    raise AssertionError('%s %s: data byte above 0x7F' % (b.name, p.name))
            if not p.lo <= p.init <= p.hi:
                raise AssertionError('%s %s: %d outside %d..%d' % (b.name, p.name, p.init, p.lo, p.hi))
            d = disp_number(p.disp)
            if d >= styletables.FIRST_TABLE:
                styletables.display_table(d)
            elif d > 37 or d == 32:
                raise AssertionError('%s: display style %d has no format' % (p.name, d))
    for i, (n1, r1) in enumerate(spans):
        for n2, r2 in spans[i + 1:]:
            if all(max(a, c) <= min(b, d) for a, b, c, d in
                   zip(r1.lowest, r1.highest, r2.lowest, r2.highest)):
                raise AssertionError('ranges of %s and %s overlap' % (n1, n2))
    # Every named row lands on a parameter of its own.
    starts = set()
    for b in blocks:
        for p in b.params:
            r = b.ranges[p.range_index]
            for m in range(r.lowest[1], r.highest[1] + 1):
                starts.add((p.adrs[0], m, p.adrs[2]))
    for (high, middle, low), name in rows.items():
        middles = [middle] if middle is not None else (
            range(layout.DRUM_KEYS) if high in (0x47, 0x48, 0x49, 0x4A) else range(layout.ELEMENTS))
        for m in middles:
            if (high, m, low) not in starts:
                raise AssertionError('%s at %02X %02X %02X has no parameter' % (name, high, m, low))


BLOCKS = None


def blocks():
    global BLOCKS
    if BLOCKS is None:
        BLOCKS = build()
    return BLOCKS
