// SPDX-License-Identifier: MIT
#include "pdflibrary.h"

#include <dlfcn.h>

namespace vellora::parser::pdf::detail {

namespace {

std::string cannotLoad(const char *file, std::string_view why)
{
    return std::string(file) + " (Vellora's PDF reader) cannot be loaded: " + std::string(why);
}

// Has no names, so no index is valid: every per-file query gives nullopt, and damage() carries the
// load problem.
class NoFiles final : public EmbeddedFiles
{
public:
    explicit NoFiles(std::string problem) : m_damage(std::move(problem)) {}

    const std::vector<std::string> &names() const override { return m_names; }
    std::optional<std::string> description(std::size_t) const override { return std::nullopt; }
    std::optional<std::string> mimeType(std::size_t) const override { return std::nullopt; }
    const std::optional<std::string> &damage() const override { return m_damage; }
    std::optional<std::string> decode(std::size_t, std::size_t) const override
    {
        return std::nullopt;
    }

private:
    std::vector<std::string> m_names;
    std::optional<std::string> m_damage;
};

} // namespace

std::variant<PdfModule, std::string> loadPdfModule(const char *file)
{
    // RTLD_NODELETE: objects the module made (an EmbeddedFiles, Poppler's own state) may
    // still be about when the last handle goes at exit; their code stays mapped.
    void *opened = dlopen(file, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!opened) {
        const char *error = dlerror();
        // dlerror can give null, so a fixed reason stands in.
        return cannotLoad(file, error ? error : "not found");
    }
    // From here the handle is owned; each early return below closes it with dlclose.
    std::shared_ptr<void> handle(opened, [](void *h) { dlclose(h); });
    void *entry = dlsym(opened, pdfLibraryEntry);
    if (!entry) {
        return cannotLoad(file, std::string("it has no ") + pdfLibraryEntry);
    }
    // The entry is called as a function that returns the library table; a null table or another
    // interface number is refused.
    const auto *library = reinterpret_cast<const PdfLibrary *(*)()>(entry)();
    if (!library || library->interface != pdfLibraryInterface) {
        return cannotLoad(file, "it belongs to another version of Vellora");
    }
    return PdfModule{std::move(handle), library};
}

const std::variant<PdfModule, std::string> &pdfModule()
{
    // A function-local static is initialised once, even when several threads call it first; a
    // failure is kept too, so loading is never retried.
    static const std::variant<PdfModule, std::string> module = loadPdfModule(pdfLibraryFile);
    return module;
}

std::unique_ptr<EmbeddedFiles> withoutFiles(std::string problem)
{
    return std::make_unique<NoFiles>(std::move(problem));
}

std::unique_ptr<EmbeddedFiles> EmbeddedFiles::open(std::string_view pdf)
{
    const std::variant<PdfModule, std::string> &module = pdfModule();
    if (const auto *problem = std::get_if<std::string>(&module)) {
        // Callers get an empty file list whose damage names why the module is missing, instead of
        // an error.
        return withoutFiles(*problem);
    }
    return std::get<PdfModule>(module).library->openEmbeddedFiles(pdf);
}

std::optional<std::string> withoutOutputIntents(std::string_view pdf)
{
    const PdfModule *module = std::get_if<PdfModule>(&pdfModule());
    // Without the module the PDF is treated as having nothing to leave out.
    return module ? module->library->withoutOutputIntents(pdf) : std::nullopt;
}

} // namespace vellora::parser::pdf::detail
