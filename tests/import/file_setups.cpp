/*
 * Lays out real folders, files and symbolic links under a caller's root, and reads names and modes
 * back for comparison. Both builders set the folder's mode as their last step, since one without
 * write permission could stop them creating entries there. A root that already holds the requested
 * links makes them throw.
 */
#include "import/file_setups.hpp"

#include <sys/stat.h>

#include <algorithm>

#include "support/zip_writer.hpp"

namespace quorvel::testing {

namespace fs = std::filesystem;

ReportPlace report_place(const fs::path& root, const FileSetup& setup,
                         const std::optional<std::string>& old_bytes) {
    fs::path documents = root / "Documents";
    fs::create_directories(documents);
    fs::path folder = documents;
    if (setup.folder_link) {
        folder = root / "Linked";
        fs::create_directory_symlink(documents, folder);
    }
    std::string name = setup.name_bytes ? long_name(setup.name_bytes, ".pdf") : "Report.pdf";
    // Both paths reach the same file: target goes through the folder link when there is one, file
    // goes straight to it.
    ReportPlace place{folder / name, documents / name, std::nullopt};
    if (setup.file_link) {
        fs::create_directories(root / "Elsewhere");
        // A relative link resolves from the folder that holds it, here Documents, so this leads to
        // Elsewhere under the root. Without old bytes the link dangles.
        place.link = fs::path("../Elsewhere/Actual.pdf");
        fs::create_symlink(*place.link, documents / name);
        place.file = root / "Elsewhere" / "Actual.pdf";
    }
    if (old_bytes) {
        write_file(place.file, *old_bytes);
        // Set explicitly because the mode of a newly created file depends on the umask.
        fs::permissions(place.file, static_cast<fs::perms>(setup.file_mode));
    }
    fs::permissions(place.file.parent_path(), static_cast<fs::perms>(setup.folder_mode));
    return place;
}

fs::path data_place(const fs::path& root, const FileSetup& setup) {
    fs::path data = root / "data";
    fs::create_directories(data);
    fs::path store = data / "manuscripts";
    if (setup.manuscripts_link) {
        store = root / "Store";
        fs::create_directories(store);
        fs::create_directory_symlink(store, data / "manuscripts");
    } else {
        fs::create_directories(store);
    }
    fs::permissions(store, static_cast<fs::perms>(setup.folder_mode));
    return store;
}

std::string long_name(std::size_t bytes, std::string_view extension) {
    std::string name;
    // For 255 bytes and ".pdf", 83 letters make 249 bytes, two x's fill the gap and the extension
    // adds 4. The size asked for must be at least the extension's length, or the unsigned
    // subtraction below wraps.
    while (name.size() + 3 + extension.size() <= bytes)
        name += "\u6DF1";
    name.append(bytes - extension.size() - name.size(), 'x');
    return name + std::string(extension);
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const fs::path& path) {
    struct stat status {};
    // Follows links, so a link reports its target's bits; a missing file or dangling link gives 0.
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

}  // namespace quorvel::testing
