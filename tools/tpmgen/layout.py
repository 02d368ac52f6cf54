"""The voice layout: the memory blocks that make up one voice of each kind,
in the order a voice is stored and transferred. Each block is named by the
address of its first parameter (MIDI type 0, three address bytes).

Later sections (the block list, voice memory, bulk lists) take their blocks
from here, so a voice is described once."""

from collections import namedtuple

VoiceBlock = namedtuple('VoiceBlock', 'name adrs size')

# MIDI type of every voice block (the parameter-change type).
VOICE_MIDI_TYPE = 0
ELEMENTS = 4
DRUM_KEYS = 73
# A dump block must stay below 128 data bytes so that its byte count never
# reaches 0x80.
MAX_DUMP_BYTES = 127


def _common(prefix, high, ctrl_size, first_size):
    return [
        VoiceBlock(prefix + 'ComExtra', (high, 0x70, 0x00), 82),
        VoiceBlock(prefix + 'Common', (high, 0x00, 0x00), first_size),
        VoiceBlock(prefix + 'Rev', (high, 0x01, 0x00), 36),
        VoiceBlock(prefix + 'Cho', (high, 0x02, 0x00), 37),
        VoiceBlock(prefix + 'InsA', (high, 0x03, 0x00), 34),
        VoiceBlock(prefix + 'InsB', (high, 0x04, 0x00), 34),
        VoiceBlock(prefix + 'Ctrl', (high, 0x05, 0x00), ctrl_size),
    ]


def _normal():
    blocks = _common('Nrm', 0x40, 30, 21)
    blocks.append(VoiceBlock('NrmLFO', (0x40, 0x06, 0x00), 38))
    for e in range(ELEMENTS):
        blocks += [
            VoiceBlock('NrmElm%d' % e, (0x41, e, 0x00), 30),
            VoiceBlock('NrmElmAmp%d' % e, (0x41, e, 0x20), 31),
            VoiceBlock('NrmElmPitch%d' % e, (0x42, e, 0x00), 30),
            VoiceBlock('NrmElmFilter%d' % e, (0x43, e, 0x00), 50),
            VoiceBlock('NrmElmEQ%d' % e, (0x44, e, 0x00), 8),
            VoiceBlock('NrmElmLFO%d' % e, (0x44, e, 0x40), 12),
        ]
    return blocks


def _drum():
    blocks = _common('Drm', 0x46, 30, 12)
    blocks += [VoiceBlock('DrmKey%d' % k, (0x47, k, 0x00), 50) for k in range(DRUM_KEYS)]
    return blocks


def _plugin():
    blocks = _common('Plg', 0x4C, 10, 13)
    blocks += [
        VoiceBlock('PlgElement', (0x4C, 0x10, 0x00), 36),
        # The board is selected before its native data arrive.
        VoiceBlock('PlgBoardType', (0x4C, 0x20, 0x40), 3),
        VoiceBlock('PluginNative', (0x4C, 0x20, 0x00), 64),
    ]
    return blocks


# Voice kinds in template order: 0 normal, 1 drum, 2 plug-in. The template
# number indexes the header templates, the bank block address lists and the
# current-voice bulk lists alike.
NORMAL, DRUM, PLUGIN = 0, 1, 2
VOICES = [
    ('Normal', 0x40, _normal()),
    ('Drum', 0x46, _drum()),
    ('Plugin', 0x4C, _plugin()),
]
# Bytes of one voice record of each kind.
VOICE_BYTES = [956, 3915, 349]


def check():
    for (kind, _, blocks), total in zip(VOICES, VOICE_BYTES):
        if sum(b.size for b in blocks) != total:
            raise AssertionError('%s voice is %d bytes, not %d'
                                 % (kind, sum(b.size for b in blocks), total))
        for b in blocks:
            if b.size > MAX_DUMP_BYTES:
                raise AssertionError('%s: %d bytes do not fit one dump' % (b.name, b.size))
            if any(x > 0x7F for x in b.adrs):
                raise AssertionError('%s: address byte above 0x7F' % b.name)
