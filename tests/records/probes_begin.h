// The probes of a field list (see recordtest.h): include with TF_RECORD defined, then the
// list, then records/fields_end.h.
#define FIELD(K, G, N, O) recordtest::Probe{#N, TF_GET(r.G()), TF_SET(K, r.set##N(x))},
#define ARRAY(K, G, N, O, S, C, I)                                                                          \
    recordtest::Probe{#N, TF_GET(r.G(TF_I(rec::IndexRule::I))), TF_SET(K, r.set##N(TF_I(rec::IndexRule::I), x))},
#define TABLE(K, G, N, O, R, RS, C, CS, I)                                                                  \
    recordtest::Probe{#N, TF_GET(r.G(TF_I(rec::IndexRule::I), TF_J(rec::IndexRule::I))),                    \
                      TF_SET(K, r.set##N(TF_I(rec::IndexRule::I), TF_J(rec::IndexRule::I), x))},
#define ENTRIES(...)
#define ENTRY_FIELD(K, G, N, E, O)                                                                          \
    recordtest::Probe{#N, TF_GET(r.G(TF_I(TF_RECORD::k##E.rule))), TF_SET(K, r.set##N(TF_I(TF_RECORD::k##E.rule), x))},
#define ENTRY_ARRAY(K, G, N, E, O, S, C, I)                                                                 \
    recordtest::Probe{#N, TF_GET(r.G(TF_I(TF_RECORD::k##E.rule), TF_J(rec::IndexRule::I))),                 \
                      TF_SET(K, r.set##N(TF_I(TF_RECORD::k##E.rule), TF_J(rec::IndexRule::I), x))},
#define SAME_STORAGE(...)
