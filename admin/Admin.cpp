// Administration windows live in this library.
