// The application server library; its classes are added beside this file.
