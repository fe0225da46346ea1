// The pairs of fields declared as one storage of a record's field list: include inside the
// initializer of the pairs, then the list, then records/fields_end.h.
#define FIELD RF_NOTHING
#define ARRAY RF_NOTHING
#define TABLE RF_NOTHING
#define ENTRIES RF_NOTHING
#define ENTRY_FIELD RF_NOTHING
#define ENTRY_ARRAY RF_NOTHING
#define SAME_STORAGE RF_INFO_SAME
