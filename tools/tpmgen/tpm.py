"""Writer of the definition files: sections of key=value lines, Latin-1 with
CRLF line ends, checked against what the core's reader accepts."""

# A value ends at a tab, ';' or CR, and a line holding '[' and ']' would be
# read as a section header, so none of these may stand in a value or a key.
FORBIDDEN = '\t;\r\n[]'
# The reader takes a line in pieces of at most 511 bytes.
MAX_LINE = 510


class DataError(Exception):
    pass


class Section:
    def __init__(self, name):
        check_text(name, 'section name')
        self.name = name
        self.items = []

    def set(self, key, value):
        key = str(key)
        check_text(key, 'key in [%s]' % self.name)
        if '=' in key:
            raise DataError('key %r in [%s] holds "="' % (key, self.name))
        if any(k == key for k, _ in self.items):
            raise DataError('key %r repeats in [%s]' % (key, self.name))
        value = render(value)
        check_text(value, 'value of %s in [%s]' % (key, self.name))
        self.items.append((key, value))
        return self

    def table(self, rows):
        """The size-and-rows convention: "size", then rows "0" to n-1."""
        rows = list(rows)
        self.set('size', len(rows))
        for i, row in enumerate(rows):
            self.set(i, row)
        return self


def render(value):
    if isinstance(value, bool):
        return '1' if value else '0'
    if isinstance(value, int):
        return str(value)
    if isinstance(value, (list, tuple)):
        return ','.join(render(v) for v in value)
    return str(value)


def check_text(text, what):
    bad = [c for c in text if c in FORBIDDEN]
    if bad:
        raise DataError('%s %r holds %r' % (what, text, bad[0]))
    try:
        text.encode('latin-1')
    except UnicodeEncodeError:
        raise DataError('%s %r is not Latin-1' % (what, text))


def hexbytes(data):
    """Two upper-case hex digits a byte, no separators."""
    return ''.join('%02X' % b for b in data)


def named_list(list_name, sections):
    """A list section whose rows name further sections, followed by them."""
    head = Section(list_name).table(s.name for s in sections)
    return [head] + list(sections)


def document(sections, comment):
    lines = ['; ' + c if c else ';' for c in comment]
    seen = set()
    for s in sections:
        if s.name in seen:
            raise DataError('section [%s] repeats' % s.name)
        seen.add(s.name)
        lines.append('')
        lines.append('[%s]' % s.name)
        lines.extend('%s=%s' % kv for kv in s.items)
    for line in lines:
        if len(line.encode('latin-1')) > MAX_LINE:
            raise DataError('line too long: %r...' % line[:40])
    return ('\r\n'.join(lines) + '\r\n').encode('latin-1')
