// The JSON reader of the reply lookup.
