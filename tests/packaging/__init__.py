"""The release folder, archive and zip as users get them."""
