// Lets a module folder that has no sources yet still form a library.
