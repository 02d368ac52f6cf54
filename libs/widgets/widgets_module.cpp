// The parameter-bound widget library; its controls are added beside this file.
