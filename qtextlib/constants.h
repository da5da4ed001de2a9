#pragma once

// Fixed values of the utility library's web layer, shared by its classes.
namespace QT_EXT {

// The HTTP client's agent when neither the client nor the program set one.
inline constexpr char kHttpClientUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3";
// The agent of the simple GET requester.
inline constexpr char kBrowserUserAgent[] =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_7_2) AppleWebKit/535.1 (KHTML, like Gecko) "
    "Chrome/14.0.835.202 Safari/535.1";
inline constexpr char kAcceptCharset[] = "ISO-8859-1,utf-8;q=0.7,*;q=0.7";
inline constexpr char kAcceptTypes[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// The image search service; the program's settings may name another.
inline constexpr char kImageSearchHost[] = "ajax.googleapis.com";

// A longer chain of redirections is taken for a loop and fails.
inline constexpr int kMaxRedirects = 10;

} // namespace QT_EXT
