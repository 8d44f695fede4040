/*
 * Builds a project folder's job and checks that a job names its input and numbers its pages.
 */
#include "engine/conversion_job.h"

#include "engine/project_pattern.h"

namespace engine {

ConversionJob ProjectJob(const std::string& projectFolder) {
    ConversionJob job;
    job.inputSpec = projectFolder;
    // The slash is added only when missing, so the pattern joins the folder either way.
    if (job.inputSpec.empty() || job.inputSpec.back() != '/') job.inputSpec += '/';
    job.inputSpec += ProjectPagePattern(projectFolder);
    job.quiet = true;
    return job;
}

bool CheckConversionJob(ConversionJob& job, std::string& problem) {
    if (job.inputSpec.empty()) {
        problem = "**** file name/list not specified ***";
        return false;
    }
    if (job.inputSpec == "*") job.inputSpec = "*.frf";
    if (job.firstPage == -1 && !job.pagesFromNames) {
        problem = "**** page number not specified ***";
        return false;
    }
    return true;
}

} // namespace engine
