#include "burn_copy.h"

#include "process_runner.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace tools {
namespace fs = std::filesystem;

namespace {

std::mutex pendingLock;
std::vector<std::string> pendingCopies;

} // namespace

BurnCopy::BurnCopy(const std::string& bookPath) : book_(bookPath) {
    std::error_code error;
    fs::path real = fs::canonical(bookPath, error);
    if (!error) book_ = real.string();
    copy_ = book_ + ".lintava-burn.tmp";
}

bool BurnCopy::Prepare() {
    std::error_code error;
    if (!fs::is_regular_file(book_, error)) return true;
    fs::remove(copy_, error); // left over from a run that ended abnormally
    if (!fs::copy_file(book_, copy_, fs::copy_options::overwrite_existing, error)) {
        fs::remove(copy_, error);
        return false;
    }
    prepared_ = true;
    return true;
}

bool BurnCopy::Commit() {
    if (!prepared_) return true;
    std::error_code error;
    fs::rename(copy_, book_, error);
    if (error) Discard();
    prepared_ = false;
    return !error;
}

void BurnCopy::Discard() {
    if (!prepared_) return;
    std::error_code error;
    fs::remove(copy_, error);
    prepared_ = false;
}

void BurnCopy::DiscardLater() {
    if (!prepared_) return;
    {
        std::lock_guard guard(pendingLock);
        pendingCopies.push_back(copy_);
    }
    prepared_ = false;
    RemoveAbandonedBurnCopies();
}

void RemoveAbandonedBurnCopies() {
    if (ReapAbandonedChildren() != 0) return;
    std::lock_guard guard(pendingLock);
    for (const auto& copy : pendingCopies) {
        std::error_code error;
        fs::remove(copy, error);
    }
    pendingCopies.clear();
}

} // namespace tools
