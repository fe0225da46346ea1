// The field table of a record's field list: include inside the initializer of the fields, with
// RF_RECORD defined as the record's class, then the list, then records/fields_end.h.
#define FIELD RF_INFO_FIELD
#define ARRAY RF_INFO_ARRAY
#define TABLE RF_INFO_TABLE
#define ENTRIES RF_NOTHING
#define ENTRY_FIELD RF_INFO_ENTRY_FIELD
#define ENTRY_ARRAY RF_INFO_ENTRY_ARRAY
#define SAME_STORAGE RF_NOTHING
