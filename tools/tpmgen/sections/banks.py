"""Bank block address lists ("bank_block_adrs_list"): per voice kind the
blocks of one voice, each row "MIDI type,address"."""

from layout import VOICE_MIDI_TYPE, VOICES
from sections import midi
from tpm import Section, hexbytes, named_list


def sections():
    lists = []
    for kind, _, blocks in VOICES:
        if midi.adrs_len(VOICE_MIDI_TYPE) != 3:
            raise AssertionError('voice blocks have three address bytes')
        rows = [[VOICE_MIDI_TYPE, hexbytes(b.adrs)] for b in blocks]
        lists.append(Section('BankBlk' + kind).table(rows))
    return named_list('bank_block_adrs_list', lists)
