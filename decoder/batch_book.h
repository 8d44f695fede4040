// The batch mode's name for the book record, kept while its run moves out of
// its page; new code names BookRecord.
#pragma once

#include "book_record.h"

namespace decoder {

using BatchBook = BookRecord;

} // namespace decoder
