// The component server; its objects are added beside this file.
