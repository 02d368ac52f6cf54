// The voiceedit add-on; its forms and add-on object are added beside this file.
