"""Special parameter functions ("param_special_func") and block copy rules
("PrmCopyInfo0", "PrmCopyInfo1", ..., one per voice-memory category).

The instrument has no exclusive-flag parameters, so the function list is
empty. The block copy records carry no memory area, so the memory offset
that voice-header numbers subtract stays 0. There is no parameter copy
rule set ("PrmCopyInfo"): its driver would only reset the part banks."""

from sections.voicemem import CATEGORIES
from tpm import Section


def sections():
    out = [Section('param_special_func').table([])]
    for n, (name, voices, *_rest) in enumerate(CATEGORIES):
        s = Section('PrmCopyInfo%d' % n)
        s.set('EmptyVoice', [0, 0, 0])
        s.set('trigger_size', 0)
        s.set('blk_size', 0)
        out.append(s)
    return out
