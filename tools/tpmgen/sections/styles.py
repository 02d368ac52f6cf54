"""Display and assign style tables ("DispStyleList", "AssignStyleList",
"AssignStyleDataList"). Each table section follows its list section, where
the loaders look for it."""

import styletables
from tpm import Section, hexbytes, named_list


def _display(t):
    s = Section(t.name)
    s.set('szPrm', t.sz_prm)
    s.table([key, text] for key, text in t.entries)
    return s


def _assign_data(t):
    s = Section(t.name)
    s.set('prmSize', t.prm_size)
    s.table(hexbytes(styletables.effect_pair(c)) for c in t.codes)
    return s


def sections():
    styletables.check()
    out = named_list('DispStyleList', [_display(t) for t in styletables.DISPLAY])
    out.append(Section('AssignStyleList').table(
        [0, len(t.codes) - 1, i] for i, t in enumerate(styletables.ASSIGN)))
    out += named_list('AssignStyleDataList', [_assign_data(t) for t in styletables.ASSIGN])
    return out
