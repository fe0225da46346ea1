// Ends the use of a record's field list (see records/recordfields.h).
#undef FIELD
#undef ARRAY
#undef TABLE
#undef ENTRIES
#undef ENTRY_FIELD
#undef ENTRY_ARRAY
#undef SAME_STORAGE
