// The one source of the target that owns the test programs' precompiled header (a target needs
// a source to build its header with).
