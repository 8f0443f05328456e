/* A source for the libraries of the test; they are never built. */
