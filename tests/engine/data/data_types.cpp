/*
 * Registers the test types under names that JSON files can use.
 */
#include "data_types.h"

SY_REGISTER_TYPE(data_test::Purse);
SY_REGISTER_TYPE(data_test::Counter);
SY_REGISTER_TYPE(data_test::Walker);
SY_REGISTER_TYPE(data_test::Scorer);
