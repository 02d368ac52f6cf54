"""Bulk transfers: the header and footer recognisers ("header", "hooter"),
the request lists ("bulk_req_list"), the banks the user sends
("bulk_out_list" with its items "bulk_out_item_list"), the edit-buffer dumps
("bulk_out_current_list"), the edit-buffer selection
("EditBuffSelPrmChngList"), the framing of a multiple bulk
("multiple_bulk_control") and the factory-preset requests ("preset_info",
"preset_bulk_req_list"; "preset_mode" stands in common_info).

A voice travels as a header 0E mm vv, one dump per block of its kind and a
footer 0F mm vv, where mm names the category (high nibble: 0 normal, 1
plug-in, 2 drum; low nibble F: the edit buffer) and vv the voice. A request
is addressed like its header. Every range varies one address byte only."""

from layout import VOICE_MIDI_TYPE, VOICES
from sections.voicemem import CATEGORIES
from tpm import Section, hexbytes

HEADER_HIGH, FOOTER_HIGH = 0x0E, 0x0F
MULTIPLE_MM = 0x7F
NUMBER_POS = 2  # the voice number is the address's last byte
STRIDES = [960, 5072, 352]  # bytes of a library voice record of each kind
EDIT_KIND = (0x36, 0x00, 0x00)  # System "edit voice kind"
ZERO = hexbytes((0, 0, 0))

# Category -> mm of its header, footer and request addresses.
CATEGORY_MM = [0x00, 0x01, 0x20, 0x10, 0x11, 0x12,
               0x04, 0x05, 0x06, 0x07, 0x08, 0x24, 0x14,
               0x0F, 0x2F, 0x1F]
USER_BANKS = range(6)
PRESET_BANKS = range(6, 13)
CURRENT = {0: 13, 1: 14, 2: 15}  # template -> its current-voice category
ALL = 'All'
PRESET_LIST = 'Preset Voices'

# Kept by the core, used nowhere: plausible values.
TIME_OUT, REQ_WAIT_TIME, MULTIPLE_WAIT_TIME = 3000, 20, 20


def _voices(category):
    return CATEGORIES[category][1]


def _template(category):
    return CATEGORIES[category][2]


def _adrs(high, category):
    return hexbytes((high, CATEGORY_MM[category], 0))


def _range(category):
    """Low and high bound: the last byte counts the voices."""
    return [ZERO, hexbytes((0, 0, _voices(category) - 1))]


def _recognisers(high):
    return [[VOICE_MIDI_TYPE, _adrs(high, c)] + _range(c) + [NUMBER_POS, c]
            for c in range(len(CATEGORIES))]


def _request(category):
    return [VOICE_MIDI_TYPE, _adrs(HEADER_HIGH, category)] + _range(category) + [1]


def _request_list(section, name, categories):
    s = Section(section)
    s.set('name', name)
    return s.table(_request(c) for c in categories)


def _request_lists(list_name, lists):
    head = Section(list_name)
    head.set('time_out', TIME_OUT)
    head.set('ReqWaitTime', REQ_WAIT_TIME)
    head.table(s.name for s in lists)
    return [head] + lists


def _voice_entries(template):
    _, _, blocks = VOICES[template]
    return [[VOICE_MIDI_TYPE, hexbytes(b.adrs), ZERO, ZERO] for b in blocks]


def _item(section, category, current):
    template = _template(category)
    s = Section(section)
    s.set('header', [VOICE_MIDI_TYPE, _adrs(HEADER_HIGH, category)] + _range(category))
    s.set('hooter', [VOICE_MIDI_TYPE, _adrs(FOOTER_HIGH, category)] + _range(category))
    s.set('blkSize', STRIDES[template])
    if not current:
        s.set('LibCateNo', category)
    s.set('BulkControlSend', 1)
    return s.table(_voice_entries(template))


def _named(list_name, sections):
    return [Section(list_name).table(s.name for s in sections)] + sections


def _edit_buffer_selection():
    head = Section('EditBuffSelPrmChngList')
    head.set('mode', 0)  # the selection's index is the voice kind
    sels = []
    for template, (kind, _, _) in enumerate(VOICES):
        s = Section('EditBuffSel' + kind)
        s.set('waitTime', 0)
        sels.append(s.table([[VOICE_MIDI_TYPE, hexbytes(EDIT_KIND), 1, hexbytes((template,))]]))
    head.table(s.name for s in sels)
    return [head] + sels


def _multiple(banks):
    s = Section('multiple_bulk_control')
    s.set('WaitTime', MULTIPLE_WAIT_TIME)
    for i in range(banks):
        s.set('header%d' % i, [VOICE_MIDI_TYPE, hexbytes((HEADER_HIGH, MULTIPLE_MM, 0)), ZERO, ZERO,
                               NUMBER_POS])
        s.set('footer%d' % i, [VOICE_MIDI_TYPE, hexbytes((FOOTER_HIGH, MULTIPLE_MM, 0)), ZERO, ZERO,
                               NUMBER_POS])
    return s


def _check():
    if len(CATEGORY_MM) != len(CATEGORIES) or len(set(CATEGORY_MM)) != len(CATEGORY_MM):
        raise AssertionError('every category needs its own header address')
    for c, (name, voices, template, _, current, _, _) in enumerate(CATEGORIES):
        if voices - 1 > 0x7F or CATEGORY_MM[c] > 0x7F:
            raise AssertionError('%s: address byte above 0x7F' % name)
        if bool(current) != (CURRENT.get(template) == c):
            raise AssertionError('%s: not the current category of its kind' % name)


def sections():
    _check()
    names = [CATEGORIES[c][0] for c in USER_BANKS]
    out = []
    out += [Section('header').table(_recognisers(HEADER_HIGH))]
    out += [Section('hooter').table(_recognisers(FOOTER_HIGH))]
    req = [_request_list('BulkReq%d' % i, names[i], [c]) for i, c in enumerate(USER_BANKS)]
    req.append(_request_list('BulkReqAll', ALL, list(USER_BANKS)))
    out += _request_lists('bulk_req_list', req)
    out_list = Section('bulk_out_list')
    rows = [[names[i], 1, i] for i in range(len(names))]
    rows.append([ALL, len(names)] + list(range(len(names))))
    out_list.table(rows)
    out.append(out_list)
    out += _named('bulk_out_item_list', [_item('BulkOutItem%d' % c, c, False) for c in USER_BANKS])
    out += _named('bulk_out_current_list',
                  [_item('BulkOutCurrent%s' % VOICES[t][0], CURRENT[t], True) for t in sorted(CURRENT)])
    out += _edit_buffer_selection()
    out.append(_multiple(len(rows)))
    preset = Section('preset_info')
    preset.set('preset_file', 'CORLISSPRESETS')
    preset.set('explanation_no', 0)
    out.append(preset)
    out += _request_lists('preset_bulk_req_list',
                          [_request_list('PresetBulkReq0', PRESET_LIST, list(PRESET_BANKS))])
    return out
