// The accessors of a record's field list: include inside the record's class, then the list,
// then records/fields_end.h (see records/recordfields.h).
#define FIELD RF_ACC_FIELD
#define ARRAY RF_ACC_ARRAY
#define TABLE RF_ACC_TABLE
#define ENTRIES RF_ACC_ENTRIES
#define ENTRY_FIELD RF_ACC_ENTRY_FIELD
#define ENTRY_ARRAY RF_ACC_ENTRY_ARRAY
#define SAME_STORAGE RF_NOTHING
