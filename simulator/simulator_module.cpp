// The simulated instrument; its parts are added beside this file.
