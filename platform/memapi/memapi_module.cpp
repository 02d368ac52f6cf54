// The memory-API framework; its classes are added beside this file.
