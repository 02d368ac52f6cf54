"""Voice memory: the categories ("voice_memory_category"), the duplicate
block pairs ("duplicate_blk", none) and the voice memory templates
("voice_memory_template").

Categories 0-5 are the six user banks in the order of the library file's
voice-data entries; the presets follow (kept in the factory preset file),
and the three current-voice categories, which own no voice buffers, come
last. A category's template is its voice kind; its voice_def_no is set to
the same number, since the edit buffer's source is matched by it."""

from layout import DRUM, NORMAL, PLUGIN, VOICE_MIDI_TYPE, VOICES
from tpm import Section, hexbytes, named_list

NAME_LENGTH = 10
NAME_LOW, CATEGORY_LOW = 0x00, 0x0C  # in the ComExtra block (x 70 ..)
NO_LIST = 65535

# name, voices, template, edit, current, preset, bulk-out list
CATEGORIES = [
    ('Normal User 1', 128, NORMAL, 1, 0, 0, 0),
    ('Normal User 2', 128, NORMAL, 1, 0, 0, 1),
    ('Drum User', 32, DRUM, 1, 0, 0, 2),
    ('Plug-in 1 User', 64, PLUGIN, 1, 0, 0, 3),
    ('Plug-in 2 User', 64, PLUGIN, 1, 0, 0, 4),
    ('Plug-in 3 User', 64, PLUGIN, 1, 0, 0, 5),
    ('Normal Preset 1', 128, NORMAL, 0, 0, 1, NO_LIST),
    ('Normal Preset 2', 128, NORMAL, 0, 0, 1, NO_LIST),
    ('Normal Preset 3', 128, NORMAL, 0, 0, 1, NO_LIST),
    ('Normal Preset 4', 128, NORMAL, 0, 0, 1, NO_LIST),
    ('Normal GM', 128, NORMAL, 0, 0, 1, NO_LIST),
    ('Drum Preset', 32, DRUM, 0, 0, 1, NO_LIST),
    ('Plug-in Preset', 64, PLUGIN, 0, 0, 1, NO_LIST),
    ('Current Normal', 1, NORMAL, 0, 1, 0, NO_LIST),
    ('Current Drum', 1, DRUM, 0, 1, 0, NO_LIST),
    ('Current Plugin', 1, PLUGIN, 0, 1, 0, NO_LIST),
]
TEMPLATES = ['TplNormal', 'TplDrum', 'TplPlugin']


def _category(index, name, voices, template, edit, current, preset, bulk_list):
    kind, high, blocks = VOICES[template]
    s = Section('VceCate%d' % index)
    s.set('current', current)
    s.set('name', name)
    s.set('voice_name_adrs', [VOICE_MIDI_TYPE, hexbytes((high, 0x70, NAME_LOW)), NAME_LENGTH, 0])
    s.set('voice_cate_adrs', [VOICE_MIDI_TYPE, hexbytes((high, 0x70, CATEGORY_LOW)), 0, 0])
    s.set('voice_num', voices)
    s.set('template', template)
    s.set('edit', edit)
    s.set('name_duplicate', 1)
    s.set('voice_def_no', template)
    s.set('preset_voice', preset)
    s.set('bulk_out_list', bulk_list)
    s.set('voice_name_def_len', 65535)
    # The current voices live in the edit buffer only.
    s.table([] if current else [[VOICE_MIDI_TYPE, hexbytes(b.adrs)] for b in blocks])
    return s


def _template(name, template):
    _, high, _ = VOICES[template]
    s = Section(name)
    first = (high, 0x70, NAME_LOW)
    last = (high, 0x70, NAME_LOW + NAME_LENGTH - 1)
    # One entry: where the voice name lies (read and kept by the core).
    return s.table([[0, hexbytes(first), hexbytes(last), hexbytes(first), hexbytes(last), NAME_LENGTH]])


def check():
    names = [c[0] for c in CATEGORIES]
    if len(set(names)) != len(names):
        raise AssertionError('category names repeat')
    edit = [i for i, c in enumerate(CATEGORIES) if c[3]]
    # The editable banks are the library file's six voice-data entries.
    if edit != list(range(6)):
        raise AssertionError('the editable categories must be 0-5')
    current = [i for i, c in enumerate(CATEGORIES) if c[4]]
    if current != list(range(len(CATEGORIES) - len(current), len(CATEGORIES))):
        raise AssertionError('the current categories come last')
    if any(c[5] and (i > 12 or c[4]) for i, c in enumerate(CATEGORIES)):
        raise AssertionError('preset categories are stored voices at index 12 or below')
    for name, _, template, _, current_, *_ in CATEGORIES:
        kind = VOICES[template][0]
        if current_ != name.startswith('Current') or (kind != 'Plugin' and kind not in name):
            raise AssertionError('%s: the name does not tell its kind' % name)


def sections():
    check()
    cats = [_category(i, *c) for i, c in enumerate(CATEGORIES)]
    out = named_list('voice_memory_category', cats)
    out.append(Section('duplicate_blk').table([]))
    out += named_list('voice_memory_template', [_template(n, t) for t, n in enumerate(TEMPLATES)])
    return out
