#include "quicktime_clip.h"

#include "picture_frames.h"

QuickTimeValues read_quicktime_values(const ClipBytes& clip, bool picture_frames,
                                      bool track_start) {
  QuickTimeValues values;
  Walker w{clip};
  auto movie = read_movie(w);
  if (!movie) {
    if (picture_frames) values.picture_frames = std::unexpected(movie.error());
    if (track_start) values.track_start = std::unexpected(movie.error());
    return values;
  }
  MoviePicture picture(w, *movie);
  // The start first: its sample lies in the movie's tables or in the first fragment, where the
  // walk of every fragment for the picture then begins, its bytes still in the read buffer.
  if (track_start) values.track_start = timecode_track_start(w, *movie, picture);
  if (picture_frames) values.picture_frames = quicktime_picture_frames(w, *movie, picture);
  return values;
}
