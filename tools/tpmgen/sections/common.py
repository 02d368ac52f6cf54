"""The memory map's settings ("common_info", "voice_name_info"). The
optional modes (voice mode, part mode, disabled commands, assign rules,
save info) are not used by this instrument and stay out of the file."""

from tpm import Section


def sections():
    common = Section('common_info')
    common.set('edit_mode', 1)  # keeps the parameter names of every block
    common.set('part_mode', 0)
    common.set('voice_mode', 0)
    common.set('store_mode', 0)
    common.set('lib_mode', [0, 0])
    common.set('preset_mode', 1)  # the factory presets can be requested
    names = Section('voice_name_info')
    names.set('terminator', 32)  # names are filled with blanks
    return [common, names]
