From a quoted name.
