"""Value texts of the effect parameters that choose rather than measure:
the display tables that the effect families of texts.py name for them.
They follow the main list's other tables, so no earlier style number moves."""

# Cross delay: which input feeds the delays.
INPUT_SELECT = ['L', 'R', 'L&R']
# Auto pan: the way the sound travels.
PAN_DIRECTIONS = ['L<->R', 'L->R', 'L<-R', 'L turn', 'R turn', 'L/R']
# Lo-fi: the filter after the reduction.
LOFI_FILTERS = ['Thru', 'Power Bass', 'Radio']
# Dynamics: compression ratios.
RATIOS = ['1.0', '1.5', '2.0', '3.0', '5.0', '7.0', '10.0', '20.0']
# Dynamics: attack (ms) and release (ms) times.
ATTACK_TIMES = ['%d ms' % t for t in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 23, 26, 30, 35, 40)]
RELEASE_TIMES = ['%d ms' % t for t in (10, 15, 25, 35, 45, 55, 65, 75, 85, 100, 115, 140, 170, 230, 340, 680)]
# Reverb density steps.
DENSITIES = ['Sparse', 'Light', 'Medium', 'Dense', 'Full']

# Table name -> texts, for values 0 upwards.
TABLES = [
    ('DsFxInputSelect', INPUT_SELECT),
    ('DsFxPanDirection', PAN_DIRECTIONS),
    ('DsFxLoFiFilter', LOFI_FILTERS),
    ('DsFxRatio', RATIOS),
    ('DsFxAttack', ATTACK_TIMES),
    ('DsFxRelease', RELEASE_TIMES),
    ('DsFxDensity', DENSITIES),
]


def display_tables(make, choices):
    """The tables as the style module makes them; the effect parameters are
    two bytes wide, and so are their keys."""
    return [make(name, choices(labels, 2)) for name, labels in TABLES]


def check(families):
    """Every parameter that names one of these tables has exactly its range."""
    sizes = dict((name, len(labels)) for name, labels in TABLES)
    for family, (_, _, params) in families.items():
        for name, lo, hi, default, disp in params:
            if isinstance(disp, str) and disp in sizes:
                if lo != 0 or hi != sizes[disp] - 1 or not lo <= default <= hi:
                    raise AssertionError('effect family %X: %s does not fit %s' % (family, name, disp))
